#include "app/options.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>

namespace app {
namespace {

// Large enough for any phone or monitor, small enough that a picture fits in memory.
constexpr int kMinSide = 64;
constexpr int kMaxSide = 8192;

// "WIDTHxHEIGHT" in whole pixels, or an error CLI11 reports.
platform::Vec2 ParseScreenSize(const std::string& text) {
  int width = 0;
  int height = 0;
  char end = 0;
  if (std::sscanf(text.c_str(), "%dx%d%c", &width, &height, &end) != 2 || width < kMinSide ||
      height < kMinSide || width > kMaxSide || height > kMaxSide) {
    throw CLI::ValidationError("--size", "expected WIDTHxHEIGHT in pixels, each from " +
                                             std::to_string(kMinSide) + " to " + std::to_string(kMaxSide) +
                                             ", got \"" + text + "\"");
  }
  return {static_cast<float>(width), static_cast<float>(height)};
}

}  // namespace

std::optional<Options> ParseOptions(int argc, char** argv, int& exitCode) {
  Options options;
  CLI::App cli{"Oil Site: carry the cans, fuel the cars, grow the site."};
  cli.add_flag("--headless", options.headless,
               "Run without a window for --seconds of game time and print a summary");
  cli.add_option("--seconds", options.seconds, "Seconds of game time to run headless or before a screenshot")
      ->check(CLI::Range(0.0, 24.0 * 3600.0));
  cli.add_option("--input", options.inputScript, "Input script for a headless run")->check(CLI::ExistingFile);
  cli.add_option("--data-dir", options.dataDir, "Folder for the saved balance");
  cli.add_option("--scene", options.scene, "Play this scene file")->check(CLI::ExistingFile);
  cli.add_option("--check-scene", options.checkScene, "Check a scene file and exit")
      ->check(CLI::ExistingFile);
  cli.add_option("--screenshot", options.screenshot, "Render the game after --seconds to this PNG and exit");
  cli.add_option_function<std::string>(
      "--size", [&options](const std::string& text) { options.screenSize = ParseScreenSize(text); },
      "Screen size WIDTHxHEIGHT of a headless run or screenshot (default 1280x720; 720x1280 for a phone held "
      "upright)");
  cli.add_flag("--new-game", options.newGame, "Forget the saved site and balance and start the site as built");
  cli.add_flag(
      "--demo-ads", options.demoAds,
      "Have every ad ready and log each one shown, instead of none; a window shows a placeholder to close");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    exitCode = cli.exit(e);
    return std::nullopt;
  }
  return options;
}

}  // namespace app
