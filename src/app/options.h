// The command line of the `oilsite` executable.
#pragma once

#include <iostream>
#include <optional>
#include <string>

#include "platform/core/math.h"

namespace app {

struct Options {
  bool headless = false;    // run without a window and print a summary
  double seconds = 10.0;    // game time to run headless or before a screenshot
  std::string inputScript;  // timed input for a headless run
  std::string dataDir;      // where the balance is kept (default: the user's data folder)
  std::string scene;        // play this scene file instead of the built-in site
  std::string checkScene;   // validate this scene file and exit
  std::string screenshot;   // render the state after `seconds` to this PNG and exit
  bool demoAds = false;     // every ad is ready, logged and shown as a placeholder instead of none
  std::string audioOut;     // a headless run's mixed sound goes to this WAV file (otherwise silent)
  // The screen a run without a window lays its input out on and draws its screenshot at, in pixels.
  platform::Vec2 screenSize{1280.0f, 720.0f};
};

// The options, or an exit code when the command line asked for help (written to `out`) or was wrong
// (the reason written to `err`).
std::optional<Options> ParseOptions(int argc, const char* const* argv, int& exitCode,
                                    std::ostream& out = std::cout, std::ostream& err = std::cerr);

}  // namespace app
