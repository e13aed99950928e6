// The settings file: round trips, damaged files moved aside, folders that cannot be used.
#include "platform/services/native/file_settings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_folder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::SizeIs;
using ::testing::StartsWith;
using namespace std::string_literals;

constexpr std::string_view kHeader = "{\n  \"format\": \"oilsite-settings\",\n  \"version\": 1,\n";

struct Recorded {
  std::vector<std::string> lines;
  SettingsReport Report() {
    return [this](std::string_view line) { lines.emplace_back(line); };
  }
};

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteAll(const fs::path& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

std::vector<fs::path> Entries(const fs::path& folder, std::string_view prefix) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
  }
  return found;
}

std::vector<fs::path> AsideFiles(const fs::path& folder) {
  return Entries(folder, std::string(FileSettings::kFileName) + ".unreadable-");
}

TEST(FileSettings, RoundTripsEveryValue) {
  const fs::path folder = testing::FreshTestFolder() / "new" / "data";
  const Settings::Values values{
      {"CashAmount", 1000}, {"Lowest", INT32_MIN}, {"Highest", INT32_MAX}, {R"(odd "key" \ {})", -70}};
  {
    Recorded recorded;
    FileSettings settings(folder, recorded.Report());
    EXPECT_TRUE(settings.IsPersistent());
    settings.SetInt("CashAmount", 5);
    for (const auto& [key, value] : values) settings.SetInt(key, value);
    EXPECT_THAT(recorded.lines, SizeIs(0));
  }
  EXPECT_THAT(ReadAll(folder / FileSettings::kFileName), StartsWith(kHeader));

  Recorded recorded;
  FileSettings reread(folder, recorded.Report());
  EXPECT_EQ(reread.AllValues(), values);
  EXPECT_THAT(recorded.lines, SizeIs(0));
  EXPECT_THAT(Entries(folder, ""), SizeIs(2)) << "the file and the folder's lock, no temporary file";
}

// A clean exit keeps the frame's last change, even one that waited for the write interval.
TEST(FileSettings, ClosingWritesTheChangesThatWait) {
  const fs::path folder = testing::FreshTestFolder();
  {
    FileSettings settings(folder, {});
    settings.UseClock([] { return std::chrono::steady_clock::time_point{}; });  // time stands still
    for (const std::int32_t cash : {10, 20}) {
      const HeldSettingsWrites frame(&settings);
      settings.SetInt("CashAmount", cash);
    }
    EXPECT_EQ(FileSettings(folder, {}).GetInt("CashAmount"), 10) << "the second change waits";
  }
  EXPECT_EQ(FileSettings(folder, {}).GetInt("CashAmount"), 20);
}

TEST(FileSettings, RefusedKeyDoesNotTouchTheFile) {
  const fs::path folder = testing::FreshTestFolder();
  Recorded recorded;
  FileSettings settings(folder, recorded.Report());
  settings.SetInt("CashAmount", 30);
  const std::string before = ReadAll(settings.FilePath());
  settings.SetInt("Cash\nAmount", 1);
  settings.SetInt(std::string(5000, 'k'), 1);
  EXPECT_EQ(ReadAll(settings.FilePath()), before);
  EXPECT_THAT(recorded.lines, SizeIs(1));
}

struct DamagedFile {
  std::string name;
  std::function<void(const fs::path&)> make;
  bool keepsContent = true;  // whether the aside copy can be compared byte for byte
};

void PrintTo(const DamagedFile& file, std::ostream* out) {
  *out << file.name;
}

std::function<void(const fs::path&)> Text(std::string text) {
  return [text](const fs::path& path) { WriteAll(path, text); };
}

std::string Ours(std::string_view valuesJson) {
  return std::string(kHeader) + "  \"values\": " + std::string(valuesJson) + "\n}\n";
}

class DamagedSettingsFile : public ::testing::TestWithParam<DamagedFile> {};

TEST_P(DamagedSettingsFile, IsMovedAsideReportedOnceAndDefaultsUsed) {
  const fs::path folder = testing::FreshTestFolder();
  const fs::path file = folder / FileSettings::kFileName;
  GetParam().make(file);
  const std::string original = GetParam().keepsContent ? ReadAll(file) : std::string();

  Recorded recorded;
  {
    FileSettings settings(folder, recorded.Report());
    EXPECT_TRUE(settings.AllValues().empty());
    EXPECT_EQ(settings.GetInt("CashAmount", -1), -1);
    ASSERT_THAT(recorded.lines, SizeIs(1));
    EXPECT_THAT(recorded.lines[0], HasSubstr("moved it aside"));
    EXPECT_THAT(recorded.lines[0], HasSubstr("starting from defaults"));

    const auto aside = AsideFiles(folder);
    ASSERT_THAT(aside, SizeIs(1));
    if (GetParam().keepsContent) {
      EXPECT_EQ(ReadAll(aside[0]), original);
    }
    EXPECT_FALSE(fs::exists(fs::symlink_status(file)));

    // The game goes on saving as if the file had never been there.
    settings.SetInt("CashAmount", 10);
  }
  // The next run reads what this one saved.
  Recorded again;
  FileSettings reread(folder, again.Report());
  EXPECT_EQ(reread.GetInt("CashAmount"), 10);
  EXPECT_THAT(again.lines, SizeIs(0));
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedSettingsFile,
    ::testing::Values(
        DamagedFile{"Empty", Text("")},
        DamagedFile{"CutShort", Text(Ours(R"({"CashAmount": 1000})").substr(0, 60))},
        DamagedFile{"Garbage", Text("\x89PNG\r\n\x1a\n\0\0\xff\xfe"s)},
        DamagedFile{"PlainText", Text("CashAmount=1000\n")}, DamagedFile{"WrongTopLevel", Text("[1, 2, 3]")},
        DamagedFile{"ForeignJson", Text(R"({"format": "other-game", "version": 1, "values": {}})")},
        DamagedFile{"NoFormat", Text(R"({"values": {"CashAmount": 1000}})")},
        DamagedFile{"FormatNotText", Text(R"({"format": 7, "version": 1, "values": {}})")},
        DamagedFile{"UnknownVersion", Text(R"({"format": "oilsite-settings", "version": 2, "values": {}})")},
        DamagedFile{"ValuesNotTable", Text(R"({"format": "oilsite-settings", "version": 1, "values": [1]})")},
        DamagedFile{"InvalidUtf8", Text(Ours("{\"\xff\xfe\": 1}"))},
        DamagedFile{"DeepNesting", Text(std::string(200000, '['))},
        DamagedFile{"TooLarge", Text(Ours(R"({"CashAmount": 1000})") + std::string(2 << 20, ' '))},
        DamagedFile{"NulThenAnything", Text(Ours(R"({"CashAmount": 1000})") + "\0{\"more\": 1}"s)},
        DamagedFile{"NulThenNothing", Text(Ours(R"({"CashAmount": 1000})") + "\0"s)},
        DamagedFile{"SecondDocument", Text(Ours(R"({"CashAmount": 1000})") + Ours("{}"))},
        DamagedFile{"HeaderKeyTwice", Text(R"({"format": "oilsite-settings", "format": "oilsite-settings",
                                             "version": 1, "values": {"CashAmount": 1000}})")},
        DamagedFile{"TableTwice", Text(Ours(R"({"CashAmount": 1000}, "values": {"CashAmount": 5})"))},
        DamagedFile{"Folder", [](const fs::path& path) { fs::create_directories(path / "inside"); }, false},
        DamagedFile{"Pipe", [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, false}),
    [](const auto& paramInfo) { return paramInfo.param.name; });

TEST(FileSettings, BadEntriesAreDroppedAndTheOthersKept) {
  const fs::path folder = testing::FreshTestFolder();
  const fs::path file = folder / FileSettings::kFileName;
  const std::string original = Ours(R"({
    "CashAmount": 1000, "Fraction": 1.5, "Text": "7", "TooBig": 3000000000, "TooSmall": -2147483649,
    "Flag": true, "Bad\nKey": 1, "": 2, "Lowest": -2147483648, "Table": {"a": 1}})");
  WriteAll(file, original);

  Recorded recorded;
  const Settings::Values kept{{"CashAmount", 1000}, {"Lowest", INT32_MIN}};
  {
    FileSettings settings(folder, recorded.Report());
    EXPECT_EQ(settings.AllValues(), kept);
  }
  ASSERT_THAT(recorded.lines, SizeIs(1));
  EXPECT_THAT(recorded.lines[0], HasSubstr("8 of its entries cannot be used"));
  EXPECT_THAT(
      recorded.lines[0],
      HasSubstr(R"(kept "CashAmount", "Lowest"; back to defaults: "", "Bad\x0aKey", "Flag", "Fraction", )"
                R"("Table", "Text", "TooBig", "TooSmall")"));
  const auto aside = AsideFiles(folder);
  ASSERT_THAT(aside, SizeIs(1));
  EXPECT_EQ(ReadAll(aside[0]), original);

  // The readable values were written back at once, so nothing is lost even without a change.
  Recorded again;
  FileSettings reread(folder, again.Report());
  EXPECT_EQ(reread.AllValues(), kept);
  EXPECT_THAT(again.lines, SizeIs(0));
}

struct PartlyReadable {
  const char* name;
  std::string values;  // the table as written in the file
  Settings::Values kept;
  const char* told;  // what the report says was kept and what was reset
};

class PartlyReadableFile : public ::testing::TestWithParam<PartlyReadable> {};

// Only some entries are damaged: the player's other values stay, and the report names both sides.
TEST_P(PartlyReadableFile, KeepsTheRestAndSaysWhatWentBackToDefaults) {
  const fs::path folder = testing::FreshTestFolder();
  WriteAll(folder / FileSettings::kFileName, Ours(GetParam().values));
  Recorded recorded;
  {
    FileSettings settings(folder, recorded.Report());
    EXPECT_EQ(settings.AllValues(), GetParam().kept);
  }
  ASSERT_THAT(recorded.lines, SizeIs(1));
  EXPECT_THAT(recorded.lines[0], HasSubstr(GetParam().told));
  EXPECT_THAT(AsideFiles(folder), SizeIs(1));
  EXPECT_EQ(FileSettings(folder, {}).AllValues(), GetParam().kept) << "what was kept is saved at once";
}

INSTANTIATE_TEST_SUITE_P(
    Tables, PartlyReadableFile,
    ::testing::Values(PartlyReadable{"OnlyTheBalance",
                                     R"({"CashAmount": "lots", "Volume": 3, "Sound": 1})",
                                     {{"Sound", 1}, {"Volume", 3}},
                                     R"(kept "Sound", "Volume"; back to defaults: "CashAmount")"},
                      PartlyReadable{"BalanceTwice",
                                     R"({"CashAmount": 5000, "Volume": 3, "CashAmount": 20})",
                                     {{"Volume", 3}},
                                     R"(kept "Volume"; back to defaults: "CashAmount")"},
                      PartlyReadable{"NothingReadable",
                                     R"({"CashAmount": 1.5, "Cash~/Amount": 1, "Cash~/Amount": 2})",
                                     {},
                                     R"(kept no values; back to defaults: "CashAmount", "Cash~/Amount")"}),
    [](const auto& paramInfo) { return paramInfo.param.name; });

TEST(FileSettings, RepeatedDamageGetsDistinctAsideNames) {
  const fs::path folder = testing::FreshTestFolder();
  for (int i = 0; i < 3; ++i) {
    WriteAll(folder / FileSettings::kFileName, "garbage " + std::to_string(i));
    FileSettings settings(folder, {});
  }
  EXPECT_THAT(AsideFiles(folder), SizeIs(3));
}

TEST(FileSettings, FolderThatCannotBeCreatedKeepsValuesInMemory) {
  const fs::path root = testing::FreshTestFolder();
  // A file where a folder should be stops creation even for a superuser.
  WriteAll(root / "blocker", "");
  Recorded recorded;
  FileSettings settings(root / "blocker" / "data", recorded.Report());
  EXPECT_FALSE(settings.IsPersistent());
  ASSERT_THAT(recorded.lines, SizeIs(1));
  EXPECT_THAT(recorded.lines[0], HasSubstr("cannot create the data folder"));
  EXPECT_THAT(recorded.lines[0], HasSubstr("nothing is saved"));

  settings.SetInt("CashAmount", 1010);
  settings.SetInt("CashAmount", 1020);
  EXPECT_EQ(settings.GetInt("CashAmount"), 1020);
  EXPECT_THAT(recorded.lines, SizeIs(1)) << "said once, not at every change";
}

TEST(FileSettings, DataFolderThatIsAFileKeepsValuesInMemory) {
  const fs::path root = testing::FreshTestFolder();
  WriteAll(root / "data", "not a folder");
  Recorded recorded;
  FileSettings settings(root / "data", recorded.Report());
  EXPECT_FALSE(settings.IsPersistent());
  EXPECT_THAT(recorded.lines, SizeIs(1));
  EXPECT_EQ(ReadAll(root / "data"), "not a folder");
}

TEST(FileSettings, UnknownDataFolderKeepsValuesInMemory) {
  Recorded recorded;
  FileSettings settings(fs::path(), recorded.Report());
  settings.SetInt("CashAmount", 10);
  EXPECT_FALSE(settings.IsPersistent());
  EXPECT_EQ(settings.GetInt("CashAmount"), 10);
  EXPECT_THAT(recorded.lines, SizeIs(1));
}

TEST(FileSettings, FailedWritesAreReportedOnceAndSavingResumes) {
  const fs::path folder = testing::FreshTestFolder() / "data";
  Recorded recorded;
  FileSettings settings(folder, recorded.Report());
  fs::remove_all(folder);

  settings.SetInt("CashAmount", 10);
  settings.SetInt("CashAmount", 20);
  EXPECT_FALSE(settings.IsPersistent());
  EXPECT_EQ(settings.GetInt("CashAmount"), 20);
  ASSERT_THAT(recorded.lines, SizeIs(1));
  EXPECT_THAT(recorded.lines[0], HasSubstr("cannot save"));

  fs::create_directories(folder);
  settings.SetInt("CashAmount", 30);
  EXPECT_TRUE(settings.IsPersistent());
  EXPECT_EQ(FileSettings(folder, {}).GetInt("CashAmount"), 30);
  EXPECT_THAT(recorded.lines, SizeIs(1));
  EXPECT_THAT(settings.SaveNotices(), ::testing::ElementsAre("Progress not saved: the data folder is gone"))
      << "the player is told once for the cause";
}

TEST(FileSettings, ASecondGameOnTheFolderReadsButNeverSaves) {
  const fs::path folder = testing::FreshTestFolder();
  Recorded firstLines;
  FileSettings first(folder, firstLines.Report());
  first.SetInt("CashAmount", 500);

  Recorded secondLines;
  {
    FileSettings second(folder, secondLines.Report());
    EXPECT_EQ(second.GetInt("CashAmount"), 500);
    EXPECT_FALSE(second.IsPersistent());
    ASSERT_THAT(secondLines.lines, SizeIs(1));
    EXPECT_THAT(secondLines.lines[0], HasSubstr("another game is using the data folder"));
    EXPECT_THAT(second.SaveNotices(),
                ::testing::ElementsAre("Progress not saved: another game uses this data folder"));
    second.SetInt("CashAmount", 9);
    first.SetInt("CashAmount", 510);
    second.SetInt("CashAmount", 19);
  }
  EXPECT_EQ(FileSettings(folder, {}).GetInt("CashAmount"), 510) << "the first game's balance stands";
  EXPECT_TRUE(first.IsPersistent());
  EXPECT_THAT(firstLines.lines, SizeIs(0));
}

TEST(FileSettings, TheFolderIsFreeOnceTheGameHoldingItIsKilled) {
  const fs::path folder = testing::FreshTestFolder();
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    FileSettings holder(folder, {});
    const char byte = 1;
    if (::write(ready[1], &byte, 1) != 1) ::_exit(1);
    ::pause();
    ::_exit(0);
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  EXPECT_FALSE(FileSettings(folder, {}).IsPersistent()) << "held while the other game runs";
  ASSERT_EQ(::kill(child, SIGKILL), 0);
  ASSERT_EQ(::waitpid(child, nullptr, 0), child);
  ::close(ready[0]);
  ::close(ready[1]);

  Recorded recorded;
  FileSettings after(folder, recorded.Report());
  after.SetInt("CashAmount", 7);
  EXPECT_TRUE(after.IsPersistent());
  EXPECT_THAT(recorded.lines, SizeIs(0));
}

TEST(FileSettings, ALinkedFileIsReplacedWhereItLivesAndStaysLinked) {
  const fs::path root = testing::FreshTestFolder();
  const fs::path folder = root / "data";
  const fs::path elsewhere = root / "synced";
  fs::create_directories(folder);
  fs::create_directories(elsewhere);
  const fs::path link = folder / FileSettings::kFileName;
  const fs::path target = elsewhere / "oilsite-settings.json";
  WriteAll(target, Ours(R"({"CashAmount": 40})"));
  fs::create_symlink(target, link);

  Recorded recorded;
  {
    FileSettings settings(folder, recorded.Report());
    EXPECT_EQ(settings.GetInt("CashAmount"), 40);
    settings.SetInt("CashAmount", 50);
    EXPECT_TRUE(settings.IsPersistent());
  }
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(fs::read_symlink(link), target);
  EXPECT_THAT(ReadAll(target), HasSubstr(R"("CashAmount": 50)"));
  EXPECT_THAT(Entries(elsewhere, ""), SizeIs(1)) << "no temporary file left beside the target";
  EXPECT_THAT(recorded.lines, SizeIs(0));

  // A damaged target is moved aside where it lives; the link stays and the next save recreates it.
  WriteAll(target, "garbage");
  {
    FileSettings settings(folder, recorded.Report());
    settings.SetInt("CashAmount", 60);
  }
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_THAT(Entries(elsewhere, "oilsite-settings.json.unreadable-"), SizeIs(1));
  EXPECT_THAT(ReadAll(target), HasSubstr(R"("CashAmount": 60)"));
}

TEST(FileSettings, ALinkToNothingYetGetsItsTargetCreated) {
  const fs::path folder = testing::FreshTestFolder();
  const fs::path target = folder / "real.json";
  fs::create_symlink("real.json", folder / FileSettings::kFileName);
  {
    FileSettings settings(folder, {});
    settings.SetInt("CashAmount", 70);
  }
  EXPECT_TRUE(fs::is_symlink(folder / FileSettings::kFileName));
  EXPECT_EQ(FileSettings(folder, {}).GetInt("CashAmount"), 70);
  EXPECT_THAT(ReadAll(target), HasSubstr(R"("CashAmount": 70)"));
}

TEST(FileSettings, TemporaryFilesOfEndedProcessesAreRemoved) {
  const fs::path folder = testing::FreshTestFolder();
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  ASSERT_EQ(::waitpid(child, nullptr, 0), child);
  const std::string temporary = std::string(FileSettings::kFileName) + ".tmp.";
  WriteAll(folder / (temporary + std::to_string(child)), "{");
  // Process 1 is always running: its file may be a write in progress.
  WriteAll(folder / (temporary + "1"), "{");
  WriteAll(folder / (temporary + "notes"), "{");

  FileSettings settings(folder, {});
  EXPECT_FALSE(fs::exists(folder / (temporary + std::to_string(child))));
  EXPECT_TRUE(fs::exists(folder / (temporary + "1")));
  EXPECT_TRUE(fs::exists(folder / (temporary + "notes")));
}

struct DataDirCase {
  const char* xdgDataHome;
  const char* home;
  const char* expected;
};

TEST(FileSettings, DataDirFollowsTheXdgRules) {
  for (const auto& [xdg, home, expected] : std::vector<DataDirCase>{
           {"/xdg", "/home/p", "/xdg/oilsite"},
           {nullptr, "/home/p", "/home/p/.local/share/oilsite"},
           {"", "/home/p", "/home/p/.local/share/oilsite"},
           {"relative/xdg", "/home/p", "/home/p/.local/share/oilsite"},
           {nullptr, "", ""},
           {nullptr, nullptr, ""},
       }) {
    EXPECT_EQ(ResolveDataDir(xdg, home), fs::path(expected))
        << "XDG_DATA_HOME=" << (xdg ? xdg : "(unset)") << " HOME=" << (home ? home : "(unset)");
  }
}

}  // namespace
}  // namespace platform
