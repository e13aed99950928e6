// The settings table's text as the game writes it: the same text a JSON library writes with an
// indent of two, which reads back to the same table.
#include "platform/services/settings_format.h"

#include <gtest/gtest.h>

#include <limits>

#include <nlohmann/json.hpp>

namespace {

std::string AsTheLibraryWritesIt(const platform::Settings::Values& values) {
  nlohmann::ordered_json document;
  document["format"] = "oilsite-settings";
  document["version"] = 1;
  auto& table = document["values"] = nlohmann::ordered_json::object();
  for (const auto& [key, value] : values) table[key] = value;
  return document.dump(2) + "\n";
}

TEST(SettingsFormat, WritesWhatAJsonLibraryWritesAndReadsItBack) {
  const platform::Settings::Values kTables[] = {
      {},
      {{"Cash", 120}},
      {{"Cash", std::numeric_limits<std::int32_t>::min()},
       {"Pump/2", std::numeric_limits<std::int32_t>::max()}},
      {{"a \"quoted\" key", 1}, {"back\\slash", -7}, {"~!@#$%^&*()_+{}|:<>?", 0}},
  };
  for (const platform::Settings::Values& values : kTables) {
    const std::string text = platform::FormatSettingsText(values);
    EXPECT_EQ(text, AsTheLibraryWritesIt(values));
    const platform::ParsedSettings read = platform::ParseSettingsText(text);
    EXPECT_TRUE(read.problem.empty()) << read.problem;
    EXPECT_EQ(read.values, values);
    EXPECT_TRUE(read.skipped.empty());
  }
}

}  // namespace
