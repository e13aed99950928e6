// The `oilsite` executable: checks a scene file, takes a screenshot, runs the game headless, or opens the
// window (and plays headless when this machine cannot show one).
#include <iostream>

#include <fmt/format.h>

#include "app/check_scene_run.h"
#include "app/game_session.h"
#include "app/headless_run.h"
#include "app/observed_run.h"
#include "app/options.h"
#include "app/screenshot_run.h"
#include "app/window_run.h"

namespace {

// Left to itself, the game plays for ten minutes.
constexpr double kAutoplaySeconds = 600.0;

int RunWithoutWindow(app::Options options) {
  if (options.autoplay && !options.secondsGiven) options.seconds = kAutoplaySeconds;
  if (options.autoplay || !options.reportDir.empty()) return app::RunObserved(options);
  return app::RunHeadless(options);
}

int Play(app::Options options) {
  if (!options.checkScene.empty()) return app::RunCheckScene(options.checkScene);
  if (!options.screenshot.empty()) return app::RunScreenshot(options);
  if (!options.headless && options.reportDir.empty()) {
    if (const auto played = app::RunWindow(options)) return *played;
    // Nobody to play: the game plays itself, unless a script was given.
    options.autoplay = options.inputScript.empty();
    std::cout << fmt::format("oilsite: no window on this machine; running headless instead{}.\n",
                             options.autoplay ? ", playing by itself" : "");
  }
  return RunWithoutWindow(options);
}

}  // namespace

int main(int argc, char** argv) {
  int exitCode = 0;
  const auto options = app::ParseOptions(argc, argv, exitCode);
  if (!options) return exitCode;
  try {
    return Play(*options);
  } catch (const app::SceneError& faults) {
    std::cerr << faults.what() << "oilsite: the scene has faults; nothing was played.\n";
    return 2;
  }
}
