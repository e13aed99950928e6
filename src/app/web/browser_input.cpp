// html5.h callbacks into BrowserInput. Each pointer callback returns true, which prevents the
// browser's default: no scrolling, no pinch zoom, no mouse events echoed from a finger.
#include "app/web/browser_input.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace app {
namespace {

using platform::Key;
using platform::Vec2;

// These are the browser's codes for physical keys, not the letters typed, so WASD keeps its place
// on the keyboard under any layout.
constexpr std::array<std::pair<std::string_view, Key>, 12> kKeyCodes{{
    {"KeyW", Key::W},
    {"KeyA", Key::A},
    {"KeyS", Key::S},
    {"KeyD", Key::D},
    {"KeyQ", Key::Q},
    {"KeyE", Key::E},
    {"ArrowUp", Key::Up},
    {"ArrowDown", Key::Down},
    {"ArrowLeft", Key::Left},
    {"ArrowRight", Key::Right},
    {"Space", Key::Space},
    {"Escape", Key::Escape},
}};

EM_BOOL OnTouchEvent(int type, const EmscriptenTouchEvent* event, void* input) {
  auto& self = *static_cast<BrowserInput*>(input);
  // A cancelled touch gets no touchend, so it has to count as ended or the finger would stay held.
  const bool ended = type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
  for (int i = 0; i < event->numTouches; ++i) {
    const EmscriptenTouchPoint& touch = event->touches[i];
    // An event also lists fingers that did not change. Without this check, lifting one finger
    // would mark another that is still resting on the screen as ended.
    if (!touch.isChanged) continue;
    self.OnTouch(static_cast<int>(touch.identifier),
                 Vec2(static_cast<float>(touch.targetX), static_cast<float>(touch.targetY)), ended);
  }
  return EM_TRUE;
}

Vec2 MousePosition(const EmscriptenMouseEvent& event) {
  return Vec2(static_cast<float>(event.targetX), static_cast<float>(event.targetY));
}

EM_BOOL OnMouseEvent(int type, const EmscriptenMouseEvent* event, void* input) {
  auto& self = *static_cast<BrowserInput*>(input);
  // Presses and releases of other buttons are left to the browser. A move is not about any one
  // button, so it skips the test.
  if (event->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
  if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
    self.OnMouseMove(MousePosition(*event));
  } else {
    self.OnMouse(type == EMSCRIPTEN_EVENT_MOUSEDOWN, MousePosition(*event));
  }
  return EM_TRUE;
}

EM_BOOL OnKeyEvent(int type, const EmscriptenKeyboardEvent* event, void* input) {
  return static_cast<BrowserInput*>(input)->OnKey(event->code, type == EMSCRIPTEN_EVENT_KEYDOWN,
                                                  event->repeat != 0);
}

EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void* input) {
  static_cast<BrowserInput*>(input)->ReleaseAll();
  return EM_FALSE;
}

// Registers the callbacks, or removes them by setting null on the same targets. They hold a bare
// pointer to the BrowserInput, so they must be removed before it dies.
void Listen(const char* canvas, void* input, bool on) {
  const auto touch = on ? OnTouchEvent : nullptr;
  const auto mouse = on ? OnMouseEvent : nullptr;
  const auto key = on ? OnKeyEvent : nullptr;
  emscripten_set_touchstart_callback(canvas, input, EM_FALSE, touch);
  emscripten_set_touchmove_callback(canvas, input, EM_FALSE, touch);
  emscripten_set_touchend_callback(canvas, input, EM_FALSE, touch);
  emscripten_set_touchcancel_callback(canvas, input, EM_FALSE, touch);
  emscripten_set_mousedown_callback(canvas, input, EM_FALSE, mouse);
  // Moves and releases on the whole page, so a drag that leaves the canvas still ends.
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, input, EM_FALSE, mouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, input, EM_FALSE, mouse);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, input, EM_FALSE, key);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, input, EM_FALSE, key);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, input, EM_FALSE, on ? OnBlur : nullptr);
}

}  // namespace

// The selector is kept as a pointer, not copied, so the string must outlive this object: each
// position conversion and the destructor use it again.
BrowserInput::BrowserInput(const char* canvasSelector) : canvas_(canvasSelector) {
  Listen(canvas_, this, true);
}

BrowserInput::~BrowserInput() {
  Listen(canvas_, this, false);
}

// Scales by the ratio of drawing buffer to displayed size: with an 800-pixel buffer shown 400 CSS
// pixels wide, x = 100 becomes 200. Both sizes are read on each call, so a resize needs no extra
// handling. A canvas with no displayed size returns the position unscaled, which avoids dividing
// by zero.
Vec2 BrowserInput::ToPixels(Vec2 cssPosition) const {
  double cssWidth = 0.0;
  double cssHeight = 0.0;
  int width = 0;
  int height = 0;
  emscripten_get_element_css_size(canvas_, &cssWidth, &cssHeight);
  emscripten_get_canvas_element_size(canvas_, &width, &height);
  if (cssWidth <= 0.0 || cssHeight <= 0.0) return cssPosition;
  return Vec2(cssPosition.x * static_cast<float>(width / cssWidth),
              cssPosition.y * static_cast<float>(height / cssHeight));
}

void BrowserInput::OnTouch(int id, Vec2 cssPosition, bool ended) {
  gatherer_.OnTouch(id, ToPixels(cssPosition), ended);
}

void BrowserInput::OnMouse(bool held, Vec2 cssPosition) {
  gatherer_.OnMouse(held, ToPixels(cssPosition));
}

void BrowserInput::OnMouseMove(Vec2 cssPosition) {
  gatherer_.OnMouseMove(ToPixels(cssPosition));
}

bool BrowserInput::OnKey(const char* code, bool down, bool repeat) {
  const auto found = std::find_if(kKeyCodes.begin(), kKeyCodes.end(),
                                  [code](const auto& entry) { return entry.first == code; });
  if (found == kKeyCodes.end()) return false;
  gatherer_.OnKey(found->second, down, repeat);
  return true;
}

void BrowserInput::ReleaseAll() {
  gatherer_.ReleaseAll();
}

platform::InputFrame BrowserInput::TakeFrame(Vec2 screenSize) {
  return gatherer_.TakeFrame(screenSize);
}

}  // namespace app
