// The picture is drawn with Mesa's surfaceless EGL platform, so it needs no display and no GPU.
#include "app/screenshot_run.h"

#include <iostream>
#include <optional>

#include <fmt/format.h>

#include "app/autoplay/auto_player.h"
#include "app/game_session.h"
#include "render/offscreen_renderer.h"
#include "render/render_error.h"

namespace app {
namespace {

// With --autoplay the picture shows the site as the autoplayer has played it so far.
void PlayAutoplayed(GameSession& session, const Options& options) {
  AutoPlayer player(options.seed);
  const int frames = static_cast<int>(options.seconds / kFrameSeconds + 0.5);
  for (int i = 0; i < frames; ++i) {
    platform::InputFrame input = player.NextFrame(session.scene(), options.screenSize);
    input.screenSize = options.screenSize;
    session.RunFrame(std::move(input));
  }
}

}  // namespace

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
  if (options.autoplay)
    PlayAutoplayed(session, options);
  else
    session.RunScripted(options.seconds, *script, options.screenSize);
  render::DrawList list;
  session.FillDrawList(glm::ivec2(options.screenSize), list);
  try {
    render::WritePng(renderer->Render(list), options.screenshot);
  } catch (const render::RenderError& failure) {
    std::cerr << fmt::format("oilsite: {}\n", failure.what());
    return 1;
  }
  std::cout << fmt::format("wrote {} ({}x{}) after {:.2f} s of game time{}\n", options.screenshot,
                           list.camera.viewport.x, list.camera.viewport.y, session.scene().time().time,
                           options.autoplay ? fmt::format(", played by itself (seed {})", options.seed) : "");
  return session.Finish() ? 0 : 1;
}

}  // namespace app
