// A fresh, empty folder for the running test, under OILSITE_TEST_TMP (the build's temp folder).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace platform::testing {

inline std::filesystem::path FreshTestFolder() {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(test->test_suite_name()) + "." + test->name();
  std::ranges::replace(name, '/', '_');
  const char* root = std::getenv("OILSITE_TEST_TMP");
  const std::filesystem::path base = root != nullptr && root[0] != '\0'
                                         ? std::filesystem::path(root)
                                         : std::filesystem::temp_directory_path() / "oilsite-tests";
  const std::filesystem::path folder = base / name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace platform::testing
