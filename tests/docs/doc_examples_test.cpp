// Every example on the documentation pages is a file that a test checks: each fenced block of
// docs/*.md is marked with the file it shows, all of it ("<!-- example: PATH -->") or a part of it
// ("<!-- example part: PATH -->"), and shows exactly that text (a part may be indented otherwise).
// Indented code blocks would escape the check, so the pages use none. The files themselves are
// checked elsewhere (the scenes by `oilsite --check-scene`, the C++ by a platform test).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSource = OILSITE_SOURCE_DIR;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Block {
  fs::path page;
  int line = 0;        // of the opening fence
  std::string marker;  // the nearest non-blank line above the fence
  std::string text;    // between the fences, each line ending in a newline
};

std::vector<Block> FencedBlocks(const fs::path& page) {
  std::vector<Block> blocks;
  std::istringstream lines(ReadFile(page));
  std::string line;
  std::string lastText;
  bool afterBlank = true;
  std::optional<Block> open;
  for (int number = 1; std::getline(lines, line); ++number) {
    if (!open && afterBlank && line.starts_with("    ")) {
      ADD_FAILURE() << page.filename() << ":" << number
                    << ": an indented code block; fence it and mark its file";
    }
    afterBlank = line.empty();
    if (open) {
      if (line == "```") {
        blocks.push_back(*open);
        open.reset();
      } else {
        open->text += line + "\n";
      }
    } else if (line.starts_with("```")) {
      open = Block{page, number, lastText, ""};
    } else if (!line.empty()) {
      lastText = line;
    }
  }
  EXPECT_FALSE(open) << page << ":" << open->line << ": the block is never closed";
  return blocks;
}

// The file a marker names, and whether the block shows all of it.
struct Marker {
  std::string file;
  bool whole = false;
};

// The text with each line's leading spaces taken off.
std::string Unindented(const std::string& text) {
  std::string out;
  bool lineStart = true;
  for (const char c : text) {
    if (lineStart && c == ' ') continue;
    out += c;
    lineStart = c == '\n';
  }
  return out;
}

std::optional<Marker> ReadMarker(const std::string& line) {
  for (const auto& [prefix, whole] :
       {std::pair{"<!-- example: ", true}, std::pair{"<!-- example part: ", false}}) {
    const std::string start = prefix;
    if (line.starts_with(start) && line.ends_with(" -->")) {
      return Marker{line.substr(start.size(), line.size() - start.size() - 4), whole};
    }
  }
  return std::nullopt;
}

std::vector<fs::path> Pages() {
  std::vector<fs::path> pages;
  for (const auto& entry : fs::directory_iterator(kSource / "docs")) {
    if (entry.path().extension() == ".md") pages.push_back(entry.path());
  }
  return pages;
}

TEST(DocExamples, EveryBlockShowsTheFileItNames) {
  int checked = 0;
  for (const fs::path& page : Pages()) {
    for (const Block& block : FencedBlocks(page)) {
      const auto where = page.filename().string() + ":" + std::to_string(block.line);
      const auto marker = ReadMarker(block.marker);
      if (!marker) {
        ADD_FAILURE() << where << ": a block without \"<!-- example: PATH -->\" above it";
        continue;
      }
      const fs::path file = kSource / marker->file;
      ASSERT_TRUE(fs::is_regular_file(file)) << where << ": no file " << marker->file;
      const std::string text = ReadFile(file);
      if (marker->whole) {
        EXPECT_EQ(block.text, text) << where << " differs from " << marker->file;
      } else {
        EXPECT_NE(Unindented(text).find(Unindented(block.text)), std::string::npos)
            << where << " is not a part of " << marker->file;
      }
      ++checked;
    }
  }
  EXPECT_GT(checked, 0);
}

TEST(DocExamples, EveryExampleFileIsOnAPage) {
  std::string pages;
  for (const fs::path& page : Pages()) pages += ReadFile(page);
  for (const auto& entry : fs::directory_iterator(kSource / "docs" / "examples")) {
    const std::string file = "docs/examples/" + entry.path().filename().string();
    EXPECT_NE(pages.find(file), std::string::npos) << file << " is on no page of docs/";
  }
}

}  // namespace
