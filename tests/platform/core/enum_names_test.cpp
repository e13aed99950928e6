// One look-up serves every enum with a name table, both ways.
#include <gtest/gtest.h>

#include <array>
#include <string_view>
#include <vector>

#include "platform/core/enum_names.h"

namespace {

// Unnamed is left out of the table, as a value kept for code alone would be.
enum class ValveState { Open, Shut, Unnamed };
constexpr std::array<platform::EnumName<ValveState>, 2> EnumNames(ValveState) {
  return {{{"Open", ValveState::Open}, {"Shut", ValveState::Shut}}};
}

TEST(EnumNamesTest, NamesAndValuesFindEachOther) {
  using platform::EnumFromName;
  EXPECT_EQ(EnumFromName<ValveState>("Shut"), ValveState::Shut);
  EXPECT_EQ(EnumFromName<ValveState>("shut"), std::nullopt) << "names are exact";
  EXPECT_EQ(EnumFromName<ValveState>("Unnamed"), std::nullopt);
  EXPECT_EQ(platform::NameOf(ValveState::Open), "Open");
  EXPECT_EQ(platform::NameOf(ValveState::Unnamed), "");
  EXPECT_EQ(platform::EnumNameList<ValveState>(), (std::vector<std::string_view>{"Open", "Shut"}));
  static_assert(EnumFromName<ValveState>("Open") == ValveState::Open, "usable at compile time");
}

}  // namespace
