// What a scene file may set on each station: the class names and their fields, in declared order,
// and the references a station cannot work without.
#include "game/fuel/fuel_components.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

struct ExpectedComponent {
  std::string_view type;
  std::vector<std::string_view> fields;
  std::vector<std::string_view> required;
};

class FuelComponentsTest : public testing::TestWithParam<ExpectedComponent> {};

TEST_P(FuelComponentsTest, TheSceneSetsEveryFieldByItsName) {
  platform::ComponentRegistry registry;
  game::RegisterFuelComponents(registry);
  const ExpectedComponent& expected = GetParam();
  const platform::ComponentType* type = registry.Find(expected.type);
  ASSERT_NE(type, nullptr);

  std::vector<std::string_view> fields;
  std::vector<std::string_view> required;
  for (const platform::FieldInfo& field : type->fields) {
    fields.push_back(field.name);
    if (field.required) required.push_back(field.name);
  }
  EXPECT_EQ(fields, expected.fields);
  EXPECT_EQ(required, expected.required);
  EXPECT_NE(type->create(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Stations, FuelComponentsTest,
    testing::Values(
        ExpectedComponent{"OilGenerator",
                          {"normalCans", "normalCanPrefab", "normalCanPos", "currentNormal", "limit",
                           "posRefNormal", "canLoad", "currentText", "totalText"},
                          {"normalCanPrefab", "normalCanPos", "posRefNormal", "currentText", "totalText"}},
        ExpectedComponent{"RefinedCanGenerator",
                          {"refinedCans", "refinedCanPos", "refinedCanPrefab", "posRefRefined",
                           "currentRefined", "throwPos"},
                          {"refinedCanPos", "refinedCanPrefab", "posRefRefined", "throwPos"}},
        ExpectedComponent{
            "CanRefiner",
            {"refinedCans", "refinedCanPos", "refinedCanPrefab", "posRefRefined", "currentRefined"},
            {"refinedCanPos", "refinedCanPrefab", "posRefRefined"}},
        ExpectedComponent{
            "PetrolPumpManager",
            {"cans", "Positions", "startPos", "FinalPos", "currentIndex", "isFull", "fill", "nozzle",
             "reachPos", "nozzleOrigin", "tankOil", "tankOilValue", "isFree", "id", "triggers"},
            {"startPos", "FinalPos", "fill", "nozzle", "reachPos", "nozzleOrigin", "tankOil"}}),
    [](const testing::TestParamInfo<ExpectedComponent>& paramInfo) {
      return std::string(paramInfo.param.type);
    });

}  // namespace
