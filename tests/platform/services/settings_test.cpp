// The settings table every storage shares: keys, refusals and what a refusal leaves untouched.
#include "platform/services/settings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {
namespace {

struct RecordedLines {
  std::vector<std::string> lines;
  SettingsReport Report() {
    return [this](std::string_view line) { lines.emplace_back(line); };
  }
};

TEST(Settings, AbsentKeyGivesTheFallback) {
  MemorySettings settings;
  EXPECT_FALSE(settings.HasKey("CashAmount"));
  EXPECT_EQ(settings.GetInt("CashAmount"), 0);
  EXPECT_EQ(settings.GetInt("CashAmount", -7), -7);
  settings.SetInt("CashAmount", 0);
  EXPECT_TRUE(settings.HasKey("CashAmount"));
  EXPECT_EQ(settings.GetInt("CashAmount", -7), 0);
}

TEST(Settings, KeepsTheWholeIntegerRange) {
  MemorySettings settings;
  for (const std::int32_t value : {INT32_MIN, -70, 0, 1000, INT32_MAX}) {
    settings.SetInt("CashAmount", value);
    EXPECT_EQ(settings.GetInt("CashAmount"), value);
  }
}

struct BadKeyCase {
  std::string name;
  std::string key;
};

void PrintTo(const BadKeyCase& badKey, std::ostream* out) {
  *out << badKey.name;
}

class BadKey : public ::testing::TestWithParam<BadKeyCase> {};

TEST_P(BadKey, IsRefusedReportedOnceAndLosesNothing) {
  RecordedLines recorded;
  MemorySettings settings(recorded.Report());
  settings.SetInt("CashAmount", 30);
  const std::string& key = GetParam().key;

  settings.SetInt(key, 5);
  settings.SetInt(key, 6);
  EXPECT_FALSE(settings.HasKey(key));
  EXPECT_EQ(settings.GetInt(key, -1), -1);

  EXPECT_EQ(settings.AllValues(), (Settings::Values{{"CashAmount", 30}}));
  ASSERT_EQ(recorded.lines.size(), 1u);
  EXPECT_NE(recorded.lines[0].find("ignored"), std::string::npos);
  EXPECT_EQ(recorded.lines[0].find('\n'), std::string::npos) << "the report must stay one line";
}

INSTANTIATE_TEST_SUITE_P(
    Keys, BadKey,
    ::testing::Values(BadKeyCase{"Empty", ""},
                      BadKeyCase{"OneTooLong", std::string(kMaxSettingsKeyLength + 1, 'k')},
                      BadKeyCase{"Huge", std::string(100000, 'k')}, BadKeyCase{"Newline", "Cash\nAmount"},
                      BadKeyCase{"Tab", "tab\there"}, BadKeyCase{"Nul", std::string("nul\0key", 7)},
                      BadKeyCase{"Delete", "del\x7f"}, BadKeyCase{"NonAscii", "Gr\xc3\xbc\xc3\x9f"}),
    [](const auto& paramInfo) { return paramInfo.param.name; });

TEST(Settings, LongestKeyAndPunctuationAreValid) {
  MemorySettings settings;
  const std::string longest(kMaxSettingsKeyLength, 'k');
  const std::string punctuation = R"(a "quoted" \ key = {1} /x)";
  settings.SetInt(longest, 1);
  settings.SetInt(punctuation, 2);
  EXPECT_EQ(settings.GetInt(longest), 1);
  EXPECT_EQ(settings.GetInt(punctuation), 2);
}

TEST(Settings, FullTableRefusesNewKeysButUpdatesOldOnes) {
  RecordedLines recorded;
  MemorySettings settings(recorded.Report());
  for (std::size_t i = 0; i < kMaxSettingsEntries; ++i) settings.SetInt("key" + std::to_string(i), 1);
  settings.SetInt("one too many", 1);
  settings.SetInt("key0", 2);
  EXPECT_FALSE(settings.HasKey("one too many"));
  EXPECT_EQ(settings.GetInt("key0"), 2);
  EXPECT_EQ(settings.AllValues().size(), kMaxSettingsEntries);
  EXPECT_EQ(recorded.lines.size(), 1u);
}

TEST(Settings, PrintableKeyEscapesAndShortens) {
  EXPECT_EQ(PrintableKey("a\nb"), "a\\x0ab");
  const std::string shown = PrintableKey(std::string(1000, 'k'));
  EXPECT_LT(shown.size(), 80u);
  EXPECT_NE(shown.find("1000 bytes"), std::string::npos);
}

// Counts what reaches storage.
class CountingSettings final : public Settings {
 public:
  CountingSettings() : Settings({}) {}
  bool IsPersistent() const override { return true; }
  std::vector<Values> writes;

 protected:
  void Persist(const Values& values, std::string_view) override { writes.push_back(values); }
};

TEST(Settings, HeldChangesReachStorageTogetherAtTheOutermostRelease) {
  CountingSettings settings;
  {
    const HeldSettingsWrites frame(&settings);
    settings.SetInt("CashAmount", 900);
    {
      const HeldSettingsWrites inner(&settings);
      settings.SetInt("Zone", 400);
    }
    EXPECT_TRUE(settings.writes.empty());
  }
  ASSERT_EQ(settings.writes.size(), 1u);
  EXPECT_EQ(settings.writes[0], (Settings::Values{{"CashAmount", 900}, {"Zone", 400}}));
  { const HeldSettingsWrites idle(&settings); }
  EXPECT_EQ(settings.writes.size(), 1u) << "a hold with no change writes nothing";
  settings.SetInt("CashAmount", 800);
  EXPECT_EQ(settings.writes.size(), 2u) << "unheld changes are written at once";
}

// Held writes come at most once per interval: a frame's changes soon after a write wait for the
// first frame end past the interval, for an unheld change, or for Flush.
TEST(Settings, HeldChangesAreWrittenAtMostOncePerInterval) {
  CountingSettings settings;
  std::chrono::steady_clock::time_point now{};
  settings.UseClock([&now] { return now; });
  const auto frame = [&](std::chrono::milliseconds at, const char* key, std::int32_t value) {
    now = std::chrono::steady_clock::time_point{} + at;
    const HeldSettingsWrites held(&settings);
    if (key) settings.SetInt(key, value);
  };
  using std::chrono::milliseconds;
  frame(milliseconds(0), "CashAmount", 10);
  ASSERT_EQ(settings.writes.size(), 1u) << "the first change is written at once";
  frame(milliseconds(16), "CashAmount", 20);
  frame(milliseconds(33), "Zone", 5);
  frame(milliseconds(99), nullptr, 0);
  EXPECT_EQ(settings.writes.size(), 1u) << "changes within the interval wait";
  frame(milliseconds(100), nullptr, 0);
  ASSERT_EQ(settings.writes.size(), 2u) << "the first frame end past the interval writes them";
  EXPECT_EQ(settings.writes[1], (Settings::Values{{"CashAmount", 20}, {"Zone", 5}}));
  frame(milliseconds(116), nullptr, 0);
  EXPECT_EQ(settings.writes.size(), 2u) << "nothing waits, nothing is written";

  frame(milliseconds(120), "CashAmount", 30);
  settings.HoldWrites();
  settings.Flush();
  EXPECT_EQ(settings.writes.size(), 2u) << "a flush inside a hold would split the hold's changes";
  settings.ReleaseWrites();
  settings.Flush();
  ASSERT_EQ(settings.writes.size(), 3u);
  EXPECT_EQ(settings.writes[2].at("CashAmount"), 30);
  settings.Flush();
  EXPECT_EQ(settings.writes.size(), 3u) << "a flush with nothing waiting writes nothing";

  frame(milliseconds(130), "CashAmount", 40);
  settings.SetInt("Zone", 6);
  ASSERT_EQ(settings.writes.size(), 4u) << "an unheld change is written at once, with what waits";
  EXPECT_EQ(settings.writes[3], (Settings::Values{{"CashAmount", 40}, {"Zone", 6}}));
  frame(milliseconds(400), nullptr, 0);
  EXPECT_EQ(settings.writes.size(), 4u);
}

TEST(Settings, RemovingKeysWritesOnlyWhenSomethingGoes) {
  CountingSettings settings;
  for (const char* key : {"Keep", "Site.A", "Site.B", "SiteX"}) settings.SetInt(key, 1);
  settings.writes.clear();
  settings.RemoveKeysStartingWith("Site.");
  settings.Remove("Nothing");
  ASSERT_EQ(settings.writes.size(), 1u);
  EXPECT_EQ(settings.writes[0], (Settings::Values{{"Keep", 1}, {"SiteX", 1}}));
  settings.Remove("Keep");
  EXPECT_EQ(settings.AllValues(), (Settings::Values{{"SiteX", 1}}));
}

// Storage that fails every write with the reason the test gives.
class RefusingSettings final : public Settings {
 public:
  RefusingSettings() : Settings({}) {}
  std::string reason = "the disk is full";
  bool IsPersistent() const override { return false; }

 protected:
  void Persist(const Values&, std::string_view) override { NoteSaveFailure(reason); }
};

// The listener hears a failure when the write fails: at once outside a hold, at the release that
// writes inside one; each reason once; and only the latest listener.
TEST(Settings, ASaveNoticeIsToldWhenTheWriteFailsOncePerReason) {
  RefusingSettings settings;
  std::chrono::steady_clock::time_point now{};
  settings.UseClock([&now] { return now; });
  std::vector<std::string> told;
  settings.ListenForSaveNotices([&](std::string_view notice) { told.emplace_back(notice); });
  settings.SetInt("CashAmount", 10);
  ASSERT_EQ(told, std::vector<std::string>{"Progress not saved: the disk is full"});

  settings.reason = "the data folder is read-only";
  now += Settings::kHeldWriteInterval;
  {
    const HeldSettingsWrites frame(&settings);
    settings.SetInt("CashAmount", 20);
    EXPECT_EQ(told.size(), 1u) << "nothing is written, so nothing fails, while held";
  }
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told[1], "Progress not saved: the data folder is read-only");
  settings.SetInt("CashAmount", 30);
  EXPECT_EQ(told.size(), 2u) << "the same reason again is not told again";

  std::vector<std::string> toldLater;
  settings.ListenForSaveNotices([&](std::string_view notice) { toldLater.emplace_back(notice); });
  settings.reason = "the disk is gone";
  settings.SetInt("CashAmount", 40);
  EXPECT_EQ(told.size(), 2u);
  EXPECT_EQ(toldLater, std::vector<std::string>{"Progress not saved: the disk is gone"});
  EXPECT_EQ(settings.SaveNotices().size(), 3u);
}

}  // namespace
}  // namespace platform
