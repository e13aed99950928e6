// The command line: numbers are plain decimals in range, and a refusal names the option and the reason.
#include "app/options.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

struct Parsed {
  std::optional<app::Options> options;
  int exitCode = 0;
  std::string out;
  std::string err;
};

Parsed Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "oilsite");
  Parsed parsed;
  std::ostringstream out;
  std::ostringstream err;
  parsed.options = app::ParseOptions(static_cast<int>(args.size()), args.data(), parsed.exitCode, out, err);
  parsed.out = out.str();
  parsed.err = err.str();
  return parsed;
}

void PrintTo(const std::vector<const char*>& args, std::ostream* os) {
  for (const char* arg : args) *os << " \"" << arg << "\"";
}

struct Accepted {
  std::vector<const char*> args;
  double seconds;
  platform::Vec2 size;
  friend void PrintTo(const Accepted& accepted, std::ostream* os) { PrintTo(accepted.args, os); }
};

class OptionsAccept : public testing::TestWithParam<Accepted> {};

TEST_P(OptionsAccept, TakesTheValue) {
  const Parsed parsed = Parse(GetParam().args);
  ASSERT_TRUE(parsed.options) << parsed.err;
  EXPECT_DOUBLE_EQ(parsed.options->seconds, GetParam().seconds);
  EXPECT_EQ(parsed.options->screenSize, GetParam().size);
}

constexpr platform::Vec2 kDefaultSize{1280.0f, 720.0f};

INSTANTIATE_TEST_SUITE_P(Options, OptionsAccept,
                         testing::Values(Accepted{{}, 10.0, kDefaultSize},
                                         Accepted{{"--seconds", "2.5"}, 2.5, kDefaultSize},
                                         Accepted{{"--seconds=0"}, 0.0, kDefaultSize},
                                         Accepted{{"--seconds", ".5"}, 0.5, kDefaultSize},
                                         Accepted{{"--seconds", "5."}, 5.0, kDefaultSize},
                                         Accepted{{"--seconds", "007"}, 7.0, kDefaultSize},
                                         Accepted{{"--seconds", "86400"}, 86400.0, kDefaultSize},
                                         Accepted{{"--size", "720x1280"}, 10.0, {720.0f, 1280.0f}},
                                         Accepted{{"--size", "64x8192"}, 10.0, {64.0f, 8192.0f}},
                                         Accepted{{"--size", "0640x0480"}, 10.0, {640.0f, 480.0f}}));

struct Refused {
  std::vector<const char*> args;
  std::string message;  // the first line written to stderr
  friend void PrintTo(const Refused& refused, std::ostream* os) { PrintTo(refused.args, os); }
};

class OptionsRefuse : public testing::TestWithParam<Refused> {};

TEST_P(OptionsRefuse, NamesTheOptionAndTheReason) {
  const Parsed parsed = Parse(GetParam().args);
  EXPECT_FALSE(parsed.options);
  EXPECT_NE(parsed.exitCode, 0);
  EXPECT_EQ(parsed.err.substr(0, parsed.err.find('\n')), GetParam().message);
}

std::string NotSeconds(const std::string& text) {
  return "--seconds: \"" + text +
         "\" is not a number; give decimal digits with an optional fraction, such as 2.5";
}

constexpr const char* kNotASize = "--size: expected WIDTHxHEIGHT in pixels, each from 64 to 8192, got ";

INSTANTIATE_TEST_SUITE_P(
    Options, OptionsRefuse,
    testing::Values(
        Refused{{"--seconds", "abc"}, NotSeconds("abc")}, Refused{{"--seconds", "nan"}, NotSeconds("nan")},
        Refused{{"--seconds", "inf"}, NotSeconds("inf")}, Refused{{"--seconds", "0x10"}, NotSeconds("0x10")},
        Refused{{"--seconds", "1e2"}, NotSeconds("1e2")}, Refused{{"--seconds", "+3"}, NotSeconds("+3")},
        Refused{{"--seconds", "1.2.3"}, NotSeconds("1.2.3")}, Refused{{"--seconds", "."}, NotSeconds(".")},
        Refused{{"--seconds", " 3"}, NotSeconds(" 3")}, Refused{{"--seconds", ""}, NotSeconds("")},
        Refused{{"--seconds", "-1"}, "--seconds: -1 is out of range; give 0 to 86400 seconds"},
        Refused{{"--seconds", "86400.5"}, "--seconds: 86400.5 is out of range; give 0 to 86400 seconds"},
        Refused{{"--seconds", "99999999999999999999999999"},
                "--seconds: 99999999999999999999999999 is out of range; give 0 to 86400 seconds"},
        Refused{{"--size", "4294967360x4294967360"},
                "--size: width 4294967360 is out of range; each side is from 64 to 8192 pixels"},
        Refused{{"--size", "720x8193"},
                "--size: height 8193 is out of range; each side is from 64 to 8192 pixels"},
        Refused{{"--size", "63x720"},
                "--size: width 63 is out of range; each side is from 64 to 8192 pixels"},
        Refused{{"--size", "-720x720"},
                "--size: width -720 is out of range; each side is from 64 to 8192 pixels"},
        Refused{{"--size", "720x"}, kNotASize + std::string("\"720x\"")},
        Refused{{"--size", "720X1280"}, kNotASize + std::string("\"720X1280\"")},
        Refused{{"--size", "0x500x500"}, kNotASize + std::string("\"0x500x500\"")},
        Refused{{"--size", "720.5x1280"}, kNotASize + std::string("\"720.5x1280\"")},
        Refused{{"--size", "+720x1280"}, kNotASize + std::string("\"+720x1280\"")},
        Refused{{"--hash-every", "0"}, "--hash-every: 0 is out of range; give more than 0 seconds"},
        Refused{{"--hash-every", "1e1"},
                "--hash-every: \"1e1\" is not a number; give decimal digits with an optional fraction, such "
                "as 2.5"}));

TEST(Options, HelpShowsTheDefaults) {
  const Parsed parsed = Parse({"--help"});
  EXPECT_FALSE(parsed.options);
  EXPECT_EQ(parsed.exitCode, 0);
  for (const char* shown :
       {"--seconds SECONDS=10 ", "--size WIDTHxHEIGHT=1280x720", "--data-dir TEXT=$XDG_DATA_HOME/oilsite",
        "(default: no input)", "(default: the built-in site)", "(default: headless runs are silent)"}) {
    EXPECT_NE(parsed.out.find(shown), std::string::npos) << shown << " in\n" << parsed.out;
  }
}

}  // namespace
