// The browser entry: the page's canvas, input and local storage around the engine's host, one frame
// per animation frame, paused while the tab is hidden. The page reads a small state for its tests.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/web/browser_input.h"
#include "app/web/web_canvas.h"
#include "platform/host.h"
#include "platform/log.h"
#include "platform/web/local_storage_settings.h"
#include "render/demo_site.h"
#include "render/renderer.h"

namespace app {
namespace {

constexpr const char* kCanvas = "#canvas";
// A longer gap (a breakpoint, a stalled tab) is played as this much, so the game never leaps.
constexpr double kMaxFrameSeconds = 0.1;
// Frames averaged for the frame-time read-out.
constexpr double kFrameTimeSmoothing = 0.05;

// clang-format off
EM_JS(void, TellPage, (const char* event, const char* detail), {
  if (window.oilsitePage) window.oilsitePage.on(UTF8ToString(event), UTF8ToString(detail));
});
// clang-format on

class WebGame {
 public:
  WebGame()
      : log_([](std::string_view line) {
          emscripten_log(EM_LOG_WARN, "%.*s", int(line.size()), line.data());
        }),
        settings_([this](std::string_view line) { log_.Write(line); }),
        host_(log_),
        canvas_(kCanvas),
        input_(kCanvas) {
    emscripten_set_visibilitychange_callback(this, EM_FALSE, OnVisibility);
    lastTime_ = emscripten_get_now();
  }

  void Frame() {
    const double now = emscripten_get_now();
    const double dt = std::min((now - lastTime_) / 1000.0, kMaxFrameSeconds);
    lastTime_ = now;
    if (hidden_) return;
    const glm::ivec2 size = canvas_.FitToPage();
    canvasSize_ = size;
    host_.RunFrame(static_cast<float>(dt), input_.TakeFrame(platform::Vec2(size)));
    renderer_.Draw(render::DemoSite(size));
    const double work = emscripten_get_now() - now;
    frameMs_ = frames_ == 0 ? work : frameMs_ + (work - frameMs_) * kFrameTimeSmoothing;
    if (++frames_ == 1) TellPage("first-frame", "");
  }

  std::string State() {
    nlohmann::json state;
    state["frames"] = frames_;
    state["frameMs"] = frameMs_;
    state["time"] = host_.scene().time().time;
    state["canvas"] = {canvasSize_.x, canvasSize_.y};
    state["persistent"] = settings_.IsPersistent();
    state["settings"] = settings_.AllValues();
    return state.dump();
  }

 private:
  static EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* game) {
    auto& self = *static_cast<WebGame*>(game);
    self.hidden_ = event->hidden != 0;
    // Nothing held survives a hidden tab: the release happened where we could not see it.
    if (self.hidden_) self.input_.ReleaseAll();
    return EM_FALSE;
  }

  platform::Log log_;
  platform::LocalStorageSettings settings_;
  platform::Host host_;
  WebCanvas canvas_;
  render::Renderer renderer_;
  BrowserInput input_;
  double lastTime_ = 0.0;
  glm::ivec2 canvasSize_{0};
  bool hidden_ = false;
  long frames_ = 0;
  double frameMs_ = 0.0;
};

std::unique_ptr<WebGame> game;
std::string lastState;

}  // namespace
}  // namespace app

extern "C" {

// The page's read-out for tests and figures: JSON, valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* oilsite_state() {
  app::lastState = app::game ? app::game->State() : "null";
  return app::lastState.c_str();
}

}  // extern "C"

int main() {
  try {
    app::game = std::make_unique<app::WebGame>();
  } catch (const std::exception& error) {
    app::TellPage("fatal", error.what());
    return 1;
  }
  emscripten_set_main_loop([] { app::game->Frame(); }, 0, false);
  return 0;
}
