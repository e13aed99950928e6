// Reading a whole file the player names: what is not a regular file is refused before it is opened
// (a pipe would wait for a writer for ever, a device may never end), and a file over the bound is
// refused without reading it all.
#include "platform/services/file_text.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <string>

#include "support/test_folder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

struct FileCase {
  const char* name;
  std::function<fs::path(const fs::path& folder)> make;
  FileText::State state;
  std::string problem;
  std::string text;
};

void PrintTo(const FileCase& file, std::ostream* out) {
  *out << file.name;
}

constexpr std::size_t kBound = 64;

fs::path Written(const fs::path& folder, const std::string& text) {
  std::ofstream(folder / "file", std::ios::binary) << text;
  return folder / "file";
}

class ReadFileTextTest : public ::testing::TestWithParam<FileCase> {};

TEST_P(ReadFileTextTest, ReadsRegularFilesWithinTheBoundAndRefusesTheRest) {
  const FileText read = ReadFileText(GetParam().make(testing::FreshTestFolder()), kBound);
  EXPECT_EQ(read.state, GetParam().state);
  EXPECT_EQ(read.problem, GetParam().problem);
  EXPECT_EQ(read.text, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReadFileTextTest,
    ::testing::Values(
        FileCase{"Regular", [](const fs::path& f) { return Written(f, "0.0 stick 1 0\n"); },
                 FileText::State::Read, "", "0.0 stick 1 0\n"},
        FileCase{"AtTheBound", [](const fs::path& f) { return Written(f, std::string(kBound, 'x')); },
                 FileText::State::Read, "", std::string(kBound, 'x')},
        FileCase{"OverTheBound", [](const fs::path& f) { return Written(f, std::string(kBound + 1, 'x')); },
                 FileText::State::Refused, "it is larger than 64 bytes", ""},
        FileCase{"Empty", [](const fs::path& f) { return Written(f, ""); }, FileText::State::Read, "", ""},
        FileCase{"Missing", [](const fs::path& f) { return f / "none"; }, FileText::State::Missing,
                 "there is no such file", ""},
        FileCase{"Folder", [](const fs::path& f) { return f; }, FileText::State::Refused,
                 "it is not a regular file (a folder)", ""},
        FileCase{"Pipe",
                 [](const fs::path& f) {
                   ::mkfifo((f / "pipe").c_str(), 0600);
                   return f / "pipe";
                 },
                 FileText::State::Refused, "it is not a regular file (a pipe)", ""},
        FileCase{"EndlessDevice", [](const fs::path&) { return fs::path("/dev/zero"); },
                 FileText::State::Refused, "it is not a regular file (a device)", ""},
        FileCase{"LinkToAPipe",
                 [](const fs::path& f) {
                   ::mkfifo((f / "pipe").c_str(), 0600);
                   fs::create_symlink(f / "pipe", f / "link");
                   return f / "link";
                 },
                 FileText::State::Refused, "it is not a regular file (a pipe)", ""}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

}  // namespace
}  // namespace platform
