// One look-up serves every enum with a name table, both ways.
#include <gtest/gtest.h>

#include <array>
#include <string_view>
#include <vector>

#include "platform/core/enum_names.h"

namespace {

// Unnamed is left out of the table, as a value kept for code alone would be.
enum class Valve { Open, Shut, Unnamed };
constexpr std::array<platform::EnumName<Valve>, 2> EnumNames(Valve) {
  return {{{"Open", Valve::Open}, {"Shut", Valve::Shut}}};
}

TEST(EnumNamesTest, NamesAndValuesFindEachOther) {
  using platform::EnumFromName;
  EXPECT_EQ(EnumFromName<Valve>("Shut"), Valve::Shut);
  EXPECT_EQ(EnumFromName<Valve>("shut"), std::nullopt) << "names are exact";
  EXPECT_EQ(EnumFromName<Valve>("Unnamed"), std::nullopt);
  EXPECT_EQ(platform::NameOf(Valve::Open), "Open");
  EXPECT_EQ(platform::NameOf(Valve::Unnamed), "");
  EXPECT_EQ(platform::EnumNameList<Valve>(), (std::vector<std::string_view>{"Open", "Shut"}));
  static_assert(EnumFromName<Valve>("Open") == Valve::Open, "usable at compile time");
}

}  // namespace
