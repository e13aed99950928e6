// The page's canvas and its WebGL2 context: the drawing buffer follows the canvas's CSS size times
// the device pixel ratio, so the picture is sharp on phones and fills any window.
#pragma once

#include <emscripten/html5_webgl.h>

#include <glm/glm.hpp>

namespace app {

class WebCanvas {
 public:
  // Throws std::runtime_error when the browser gives no WebGL2 context.
  explicit WebCanvas(const char* selector);
  ~WebCanvas();
  WebCanvas(const WebCanvas&) = delete;
  WebCanvas& operator=(const WebCanvas&) = delete;

  // Resizes the drawing buffer when the window or the pixel ratio changed; returns its size in pixels.
  glm::ivec2 FitToPage();

  const char* selector() const { return selector_; }

 private:
  const char* selector_;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
};

}  // namespace app
