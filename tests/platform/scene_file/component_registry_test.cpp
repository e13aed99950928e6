// Registration refuses what would make a scene file ambiguous, and lists each class's fields as
// the class declares them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/scene_file/component_registry.h"
#include "support/scene_components.h"

namespace {

struct Twice : platform::Behaviour<Twice> {
  static constexpr std::string_view kTypeName = "Twice";
  int a = 0;
  template <class V>
  void Fields(V& v) {
    v("a", a);
    v("a", a);
  }
};

struct Reserved : platform::Behaviour<Reserved> {
  static constexpr std::string_view kTypeName = "Reserved";
  std::string type;
  template <class V>
  void Fields(V& v) {
    v("type", type);
  }
};

TEST(ComponentRegistryTest, RefusesASecondClassOfTheSameNameAndAmbiguousFields) {
  platform::ComponentRegistry registry;
  registry.Add<testing_support::Gauge>();
  EXPECT_THROW(registry.Add<testing_support::Gauge>(), std::logic_error);
  EXPECT_THROW(registry.Add<Twice>(), std::logic_error);
  EXPECT_THROW(registry.Add<Reserved>(), std::logic_error);
  EXPECT_THAT(registry.Names(), testing::ElementsAre("Gauge"));
}

TEST(ComponentRegistryTest, ListsFieldsInDeclarationOrderWithTheirFlags) {
  platform::ComponentRegistry registry;
  testing_support::RegisterSceneTestComponents(registry);
  const platform::ComponentType* needy = registry.Find("Needy");
  ASSERT_NE(needy, nullptr);
  ASSERT_EQ(needy->fields.size(), 2u);
  EXPECT_EQ(needy->fields[0].name, "target");
  EXPECT_TRUE(needy->fields[0].required);
  EXPECT_EQ(needy->fields[1].name, "count");
  EXPECT_EQ(registry.Find("Linker")->fields.size(), 9u);
  EXPECT_FALSE(registry.Find("Linker")->fields[0].required);
  EXPECT_EQ(registry.Find("Needle"), nullptr);
  EXPECT_EQ(needy->create()->TypeName(), "Needy");
}

}  // namespace
