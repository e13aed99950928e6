// The README's code map matches the tree: every folder of src/ has its row, or is named in the row of
// the folder that holds it, and every row names a folder that exists.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path kSourceRoot = OILSITE_SOURCE_DIR;

// The rows of the map by folder ("src/platform/core/"), each with its whole line.
std::map<std::string, std::string> CodeMapRows() {
  std::map<std::string, std::string> rows;
  std::ifstream readme(kSourceRoot / "README.md");
  const std::string start = "| `src/";
  for (std::string line; std::getline(readme, line);) {
    if (!line.starts_with(start)) continue;
    const auto end = line.find('`', 3);
    rows[line.substr(3, end - 3)] = line;
  }
  return rows;
}

TEST(ReadmeCodeMap, EveryFolderOfSrcIsOnTheMap) {
  const auto rows = CodeMapRows();
  ASSERT_FALSE(rows.empty());
  for (const auto& entry : fs::recursive_directory_iterator(kSourceRoot / "src")) {
    if (!entry.is_directory()) continue;
    const fs::path folder = fs::relative(entry.path(), kSourceRoot);
    if (rows.contains(folder.generic_string() + "/")) continue;
    const auto parent = rows.find(folder.parent_path().generic_string() + "/");
    const std::string name = folder.filename().string();
    const bool namedByParent =
        parent != rows.end() && (parent->second.find("`" + name + "`") != std::string::npos ||
                                 parent->second.find("`" + name + "/`") != std::string::npos);
    EXPECT_TRUE(namedByParent) << folder.generic_string() << "/ is not on the README's code map";
  }
}

TEST(ReadmeCodeMap, EveryRowIsAFolder) {
  for (const auto& [folder, row] : CodeMapRows()) {
    EXPECT_TRUE(fs::is_directory(kSourceRoot / folder)) << "the README maps " << folder << ", which is gone";
  }
}

}  // namespace
