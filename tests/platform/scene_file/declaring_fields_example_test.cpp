// The programmers' example of the scene format page compiles, registers, and a file sets each of its
// fields; leaving out its required field is a fault.
#include "docs/examples/declaring_fields.h"

#include <gtest/gtest.h>

#include <string_view>

#include "platform/scene_file/scene_file.h"
#include "support/host_fixture.h"

namespace {

using docs_example::Conveyor;

constexpr std::string_view kBelt = R"({
  "templates": [{"name": "Can"}],
  "objects": [
    {"name": "Belt", "children": [{"name": "Slot1"}, {"name": "Slot2"}, {"name": "Label", "components": [{"type": "Text"}]}],
     "components": [{"type": "Conveyor", "slots": ["Belt/Slot1", "Belt/Slot2"], "speed": 2.5, "mode": "Running",
                     "canTemplate": "Can", "label": "Belt/Label"}]}
  ]
})";

class DeclaringFieldsExample : public testing_support::HostFixture {
 protected:
  DeclaringFieldsExample() {
    platform::RegisterEngineComponents(registry);
    docs_example::RegisterExampleComponents(registry);
  }

  platform::ComponentRegistry registry;
  platform::SceneRules rules{registry, {}};
};

TEST_F(DeclaringFieldsExample, TheFileSetsEveryField) {
  platform::SceneLoad load = platform::LoadSceneText("belt.json", kBelt, rules, host().NewScene());
  ASSERT_TRUE(load.scene) << load.faults.front().ToString();
  const platform::Scene& scene = *load.scene;
  const Conveyor& conveyor = *scene.Find("Belt")->GetComponent<Conveyor>();
  ASSERT_EQ(conveyor.slots.size(), 2u);
  EXPECT_EQ(&conveyor.slots[0]->gameObject(), scene.Find("Belt/Slot1"));
  EXPECT_EQ(&conveyor.slots[1]->gameObject(), scene.Find("Belt/Slot2"));
  EXPECT_FLOAT_EQ(conveyor.speed, 2.5f);
  EXPECT_EQ(conveyor.mode, Conveyor::Mode::Running);
  EXPECT_EQ(conveyor.canTemplate->name, "Can");
  EXPECT_EQ(&conveyor.label->gameObject(), scene.Find("Belt/Label"));
}

TEST_F(DeclaringFieldsExample, TheRequiredLabelMustBeGiven) {
  const platform::SceneCheck check = platform::CheckSceneText(
      "belt.json", R"({"objects": [{"name": "Belt", "components": [{"type": "Conveyor"}]}]})", rules);
  ASSERT_EQ(check.faults.size(), 1u);
  EXPECT_EQ(check.faults.front().ToString(), "belt.json:1: Belt: Conveyor.label: missing required field");
}

}  // namespace
