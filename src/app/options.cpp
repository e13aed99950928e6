#include "app/options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdlib>
#include <string>
#include <string_view>

namespace app {
namespace {

// A day of game time is far beyond any test or recording, and its frames still fit an int.
constexpr double kMaxSeconds = 24.0 * 3600.0;
// Large enough for any phone or monitor, small enough that a picture fits in memory.
constexpr int kMinSide = 64;
// At four bytes a pixel, 8192 by 8192 already takes 256 MiB.
constexpr int kMaxSide = 8192;

// Digits with an optional leading minus and, where a fraction is allowed, at most one decimal
// point. The usual number readers also take "nan", "inf", "0x10", "1e3" and wrapping whole numbers,
// none of which a person means on a command line.
bool IsPlainDecimal(std::string_view text, bool fractionAllowed) {
  if (text.starts_with('-')) text.remove_prefix(1);
  bool digits = false;
  bool point = false;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      digits = true;
    } else if (c == '.' && fractionAllowed && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digits;
}

// CLI11 validator: the reason the text is no number of seconds to run, or nothing.
std::string SecondsFault(const std::string& text) {
  if (!IsPlainDecimal(text, true)) {
    return "\"" + text + "\" is not a number; give decimal digits with an optional fraction, such as 2.5";
  }
  const double seconds = std::strtod(text.c_str(), nullptr);
  if (seconds < 0.0 || seconds > kMaxSeconds) {
    return text + " is out of range; give 0 to " + std::to_string(static_cast<int>(kMaxSeconds)) + " seconds";
  }
  return {};
}

// CLI11 validator for --hash-every: seconds as for --seconds, but more than 0.
std::string IntervalFault(const std::string& text) {
  if (std::string fault = SecondsFault(text); !fault.empty()) return fault;
  if (std::strtod(text.c_str(), nullptr) <= 0.0) return text + " is out of range; give more than 0 seconds";
  return {};
}

float ScreenSide(std::string_view side, std::string_view digits) {
  long pixels = 0;
  const auto [end, fault] = std::from_chars(digits.data(), digits.data() + digits.size(), pixels);
  if (fault != std::errc{} || pixels < kMinSide || pixels > kMaxSide) {
    throw CLI::ValidationError(
        "--size", std::string(side) + " " + std::string(digits) + " is out of range; each side is from " +
                      std::to_string(kMinSide) + " to " + std::to_string(kMaxSide) + " pixels");
  }
  return static_cast<float>(pixels);
}

// "WIDTHxHEIGHT" in whole pixels, or an error CLI11 reports.
platform::Vec2 ParseScreenSize(const std::string& text) {
  const std::string_view whole = text;
  const auto cross = whole.find('x');
  const std::string_view width = whole.substr(0, cross);
  const std::string_view height = cross == std::string_view::npos ? "" : whole.substr(cross + 1);
  if (!IsPlainDecimal(width, false) || !IsPlainDecimal(height, false)) {
    throw CLI::ValidationError("--size", "expected WIDTHxHEIGHT in pixels, each from " +
                                             std::to_string(kMinSide) + " to " + std::to_string(kMaxSide) +
                                             ", got \"" + text + "\"");
  }
  return {ScreenSide("width", width), ScreenSide("height", height)};
}

}  // namespace

std::optional<Options> ParseOptions(int argc, const char* const* argv, int& exitCode, std::ostream& out,
                                    std::ostream& err) {
  Options options;
  CLI::App cli{"Oil Site: carry the cans, fuel the cars, grow the site."};
  cli.add_flag("--headless", options.headless,
               "Run without a window for --seconds of game time and print a summary");
  cli.add_option("--seconds", options.seconds,
                 "Seconds of game time to run headless or before a screenshot, from 0 to 86400")
      ->check(CLI::Validator(SecondsFault, ""))
      ->type_name("SECONDS")
      ->capture_default_str();
  CLI::Option* input =
      cli.add_option("--input", options.inputScript, "Input script for a headless run (default: no input)")
          ->check(CLI::ExistingFile);
  cli.add_option("--data-dir", options.dataDir, "Folder for the saved balance")
      ->default_str("$XDG_DATA_HOME/oilsite");
  cli.add_option("--scene", options.scene, "Play this scene file (default: the built-in site)")
      ->check(CLI::ExistingFile);
  cli.add_option("--check-scene", options.checkScene, "Check a scene file and exit")
      ->check(CLI::ExistingFile);
  cli.add_option("--screenshot", options.screenshot, "Render the game after --seconds to this PNG and exit");
  cli.add_option_function<std::string>(
         "--size", [&options](const std::string& text) { options.screenSize = ParseScreenSize(text); },
         "Screen size of a headless run or screenshot, each side from 64 to 8192 pixels (720x1280 for a "
         "phone held upright)")
      ->type_name("WIDTHxHEIGHT")
      ->default_str("1280x720");
  cli.add_flag("--new-game", options.newGame,
               "Forget the saved site and balance and start the site as built");
  cli.add_flag(
      "--demo-ads", options.demoAds,
      "Have every ad ready and log each one shown, instead of none; a window shows a placeholder to close");
  // The player that plays by itself, and the report of a headless run.
  cli.add_flag("--autoplay", options.autoplay,
               "Let the game play itself (in the window, headless, or before a screenshot)")
      ->excludes(input);
  cli.add_option("--seed", options.seed, "The autoplayer's seed (default 1)");
  cli.add_option("--report", options.reportDir,
                 "Write a report of a headless run (DIR/index.html, DIR/summary.json); implies --headless");
  // Recording, replay and the state hash.
  cli.add_option("--record", options.record, "Write every frame's input of this run to FILE when it ends")
      ->type_name("FILE");
  cli.add_option("--replay", options.replay,
                 "Play a recording back frame for frame, from the settings it began with")
      ->type_name("FILE")
      ->check(CLI::ExistingFile)
      ->excludes("--input");
  cli.add_option("--hash-every", options.hashEvery,
                 "Print \"hash T X\" lines: a 64-bit hash of the game state every SECONDS of game time "
                 "(default: none)")
      ->check(CLI::Validator(IntervalFault, ""))
      ->type_name("SECONDS");
  cli.add_option(
         "--audio-out", options.audioOut,
         "Write the sound of a headless run to this 16-bit WAV file (default: headless runs are silent)")
      ->type_name("FILE.wav");
  try {
    cli.parse(argc, argv);
    options.secondsGiven = cli.count("--seconds") > 0;
  } catch (const CLI::ParseError& e) {
    exitCode = cli.exit(e, out, err);
    return std::nullopt;
  }
  return options;
}

}  // namespace app
