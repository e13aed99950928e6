#include <gtest/gtest.h>

#include "platform/scene_file/component_registry.h"
#include "platform/scene_file/scene_file.h"
#include "platform/ui/button.h"
#include "support/host_fixture.h"

namespace {

struct Shop : platform::Behaviour<Shop> {
  static constexpr std::string_view kTypeName = "Shop";
  int bought = 0;
  void Buy() { ++bought; }
  template <class V>
  static void Operations(V& v) {
    v("Buy", &Shop::Buy);
  }
};

bool AnyTag(std::string_view) {
  return true;
}

class ButtonSceneFileTest : public testing_support::HostFixture {
 protected:
  ButtonSceneFileTest() {
    platform::RegisterEngineComponents(registry);
    registry.Add<Shop>();
  }
  platform::SceneLoad Load(std::string_view operation) {
    const std::string text = std::string(R"({"objects": [
      {"name": "Shop", "components": [{"type": "Shop"}]},
      {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
        {"name": "BuyButton", "components": [
          {"type": "UiElement", "size": [200, 80]},
          {"type": "Button", "onClick": [{"target": "Shop:Shop", "operation": ")") +
                             std::string(operation) + R"("}]}]}]}]})";
    return platform::LoadSceneText("hud.json", text, {registry, AnyTag}, host().NewScene());
  }
  platform::ComponentRegistry registry;
};

TEST_F(ButtonSceneFileTest, ABindingFromTheFileCallsItsOperation) {
  platform::SceneLoad load = Load("Buy");
  ASSERT_TRUE(load.scene);
  host().LoadScene(std::move(load.scene));
  scene().Find("HUD/BuyButton")->GetComponent<platform::Button>()->Click();
  EXPECT_EQ(scene().Find("Shop")->GetComponent<Shop>()->bought, 1);
}

TEST_F(ButtonSceneFileTest, AnUnknownOperationIsAFaultOfTheFileNotOfTheClick) {
  platform::SceneLoad load = Load("Sell");
  EXPECT_FALSE(load.scene);
  ASSERT_EQ(load.faults.size(), 1u);
  EXPECT_EQ(load.faults[0].where, "HUD/BuyButton: Button");
  EXPECT_NE(load.faults[0].message.find("Sell"), std::string::npos) << load.faults[0].message;
}

// An operation name from the file reaches the report escaped: the fault stays one line and carries
// no terminal command.
TEST_F(ButtonSceneFileTest, AnOperationNameWithControlCharactersIsReportedEscaped) {
  platform::SceneLoad load = Load(R"(Sell\n\u001b[2J)");
  ASSERT_EQ(load.faults.size(), 1u);
  const std::string line = load.faults[0].ToString();
  EXPECT_EQ(line.find_first_of("\n\x1b"), std::string::npos) << line;
  EXPECT_NE(line.find(R"(Sell\n\u001b[2J)"), std::string::npos) << line;
}

}  // namespace
