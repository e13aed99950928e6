// The command line of the `oilsite` executable.
#pragma once

#include <cstdint>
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
  bool newGame = false;     // forget the saved site and balance before playing
  bool demoAds = false;     // every ad is ready, logged and shown as a placeholder instead of none
  std::string audioOut;     // a headless run's mixed sound goes to this WAV file (otherwise silent)
  // The screen a run without a window lays its input out on and draws its screenshot at, in pixels.
  platform::Vec2 screenSize{1280.0f, 720.0f};
  // The player that plays by itself, and what a headless run keeps of the play.
  bool autoplay = false;      // the autoplayer has the stick and the pointer
  bool secondsGiven = false;  // --seconds was on the command line
  std::uint64_t seed = 1;     // the autoplayer's; the same scene and seed play the same game
  std::string reportDir;      // a headless run writes its report page and summary here
  // Recording, replay and the state hash (docs/replay.md).
  std::string record;      // write every frame's input to this file when the run ends
  std::string replay;      // play this recording frame for frame instead of the player's input
  double hashEvery = 0.0;  // print a state hash line every this many seconds of game time; 0: none
};

// The options, or an exit code when the command line asked for help (written to `out`) or was wrong
// (the reason written to `err`).
std::optional<Options> ParseOptions(int argc, const char* const* argv, int& exitCode,
                                    std::ostream& out = std::cout, std::ostream& err = std::cerr);

}  // namespace app
