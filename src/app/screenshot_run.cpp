// The picture is drawn with Mesa's surfaceless EGL platform, so it needs no display and no GPU.
#include "app/screenshot_run.h"

#include <iostream>
#include <optional>

#include <fmt/format.h>

#include "app/game_session.h"
#include "render/offscreen_renderer.h"
#include "render/render_error.h"

namespace app {

int RunScreenshot(const Options& options) {
  auto script = LoadInputScript(options.inputScript);
  if (!script) return 2;
  // The context first: a machine that cannot draw should say so before any time is spent playing.
  std::optional<render::OffscreenRenderer> renderer;
  try {
    renderer.emplace();
  } catch (const render::RenderError& failure) {
    std::cerr << fmt::format("oilsite: cannot draw offscreen on this machine: {}\n", failure.what());
    return 1;
  }
  GameSession session(options);
  session.ShowEffects();
  session.RunScripted(options.seconds, *script, options.screenSize);
  render::DrawList list;
  session.FillDrawList(glm::ivec2(options.screenSize), list);
  try {
    render::WritePng(renderer->Render(list), options.screenshot);
  } catch (const render::RenderError& failure) {
    std::cerr << fmt::format("oilsite: {}\n", failure.what());
    return 1;
  }
  std::cout << fmt::format("wrote {} ({}x{}) after {:.2f} s of game time\n", options.screenshot,
                           list.camera.viewport.x, list.camera.viewport.y, session.scene().time().time);
  return session.Finish() ? 0 : 1;
}

}  // namespace app
