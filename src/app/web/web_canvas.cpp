// Making the WebGL2 context and keeping the drawing buffer the size of the canvas on screen.
#include "app/web/web_canvas.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace app {
namespace {

// Phones report ratios of 3 and more; beyond 2 the extra pixels cost fill rate the eye barely sees.
constexpr double kMaxPixelRatio = 2.0;

}  // namespace

WebCanvas::WebCanvas(const char* selector) : selector_(selector) {
  // Sized before the context exists, the drawing buffer is made once instead of made and remade.
  FitToPage();
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_TRUE;
  attributes.antialias = EM_TRUE;
  attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
  context_ = emscripten_webgl_create_context(selector_, &attributes);
  if (context_ <= 0) throw std::runtime_error("this browser gives no WebGL2 context");
  emscripten_webgl_make_context_current(context_);
}

WebCanvas::~WebCanvas() {
  emscripten_webgl_destroy_context(context_);
}

glm::ivec2 WebCanvas::FitToPage() {
  double cssWidth = 0.0;
  double cssHeight = 0.0;
  emscripten_get_element_css_size(selector_, &cssWidth, &cssHeight);
  const double ratio = std::min(emscripten_get_device_pixel_ratio(), kMaxPixelRatio);
  const glm::ivec2 wanted(std::max(1, static_cast<int>(std::lround(cssWidth * ratio))),
                          std::max(1, static_cast<int>(std::lround(cssHeight * ratio))));
  glm::ivec2 size(0);
  emscripten_get_canvas_element_size(selector_, &size.x, &size.y);
  if (size != wanted) emscripten_set_canvas_element_size(selector_, wanted.x, wanted.y);
  return wanted;
}

}  // namespace app
