// The scene's hierarchy stamp, by which readers keep what they found in the live hierarchy: every
// change of what is live or of its order moves it, and nothing that only moves or sets a value does.
#include <gtest/gtest.h>

#include <functional>

#include "platform/graphics/mesh_renderer.h"
#include "support/host_fixture.h"

namespace {

using platform::GameObject;

class HierarchyStampTest : public testing_support::HostFixture {
 protected:
  void SetUp() override {
    parent = &scene().CreateObject("Parent");
    child = &scene().CreateObject("Child", parent);
    renderer = &child->AddComponent<platform::MeshRenderer>();
    other = &scene().CreateObject("Other");
    Frames(1);
  }

  GameObject* parent = nullptr;
  GameObject* child = nullptr;
  GameObject* other = nullptr;
  platform::MeshRenderer* renderer = nullptr;
};

TEST_F(HierarchyStampTest, EveryChangeOfWhatIsLiveMovesItAndNothingElseDoes) {
  struct Case {
    const char* what;
    std::function<void()> change;
    bool moves;
  };
  const Case kCases[] = {
      {"an object is made", [&] { scene().CreateObject("New"); }, true},
      {"a component is added", [&] { other->AddComponent<platform::MeshRenderer>(); }, true},
      {"an object is switched off", [&] { parent->SetActive(false); }, true},
      {"and on", [&] { parent->SetActive(true); }, true},
      {"a component is switched off", [&] { renderer->SetEnabled(false); }, true},
      {"and on", [&] { renderer->SetEnabled(true); }, true},
      {"an object changes parents", [&] { child->transform().SetParent(&other->transform()); }, true},
      {"an object is copied",
       [&] {
         scene().Instantiate(*other, {1.0f, 0.0f, 0.0f});
       },
       true},
      {"an object is marked to go", [&] { scene().Destroy(*scene().Find("New")); }, true},
      {"and goes at the end of the frame", [&] { Frames(1); }, true},
      {"a later destroy is only noted", [&] { scene().Destroy(*parent, 5.0f); }, false},
      {"an object moves, turns and grows",
       [&] {
         parent->transform().SetPosition({3.0f, 0.0f, 1.0f});
         parent->transform().SetEulerAngles({0.0f, 45.0f, 0.0f});
         parent->transform().SetLocalScale({2.0f, 2.0f, 2.0f});
       },
       false},
      {"a renderer's fields change", [&] { renderer->mesh = platform::MeshKind::Car; }, false},
      {"a frame in which nothing comes or goes", [&] { Frames(1); }, false},
      {"an object already on is switched on", [&] { parent->SetActive(true); }, false},
  };
  for (const Case& c : kCases) {
    const std::uint64_t before = scene().hierarchyStamp();
    c.change();
    EXPECT_EQ(scene().hierarchyStamp() != before, c.moves) << c.what;
  }
}

TEST_F(HierarchyStampTest, ANewSceneNeverRepeatsAnOldOnesStamp) {
  const std::uint64_t old = scene().hierarchyStamp();
  auto next = host().NewScene();
  EXPECT_GT(next->hierarchyStamp(), old);
  host().LoadScene(std::move(next));
  EXPECT_NE(scene().hierarchyStamp(), old);
}

}  // namespace
