// The scene's structure stamp moves with every change of what the scene holds and how, and with
// nothing else; a watch of it moves with those among the objects of its concern; an object is live while it
// and its parents are shown and it is not on its way out; a value kept per object is worked out once in its
// life, and again when a component is added.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/object_memo.h"
#include "platform/physics/collider.h"
#include "support/host_fixture.h"

namespace {

using platform::GameObject;

class StructureStampTest : public testing_support::HostFixture {
 protected:
  void SetUp() override {
    parent = &scene().CreateObject("Parent");
    child = &scene().CreateObject("Child", parent);
    other = &scene().CreateObject("Other");
    box = &child->AddComponent<platform::BoxCollider>();
    Frames(1);
  }
  GameObject* parent = nullptr;
  GameObject* child = nullptr;
  GameObject* other = nullptr;
  platform::BoxCollider* box = nullptr;
};

TEST_F(StructureStampTest, MovesWithTheScenesMakeUpAndNothingElse) {
  struct Case {
    std::string what;
    std::function<void()> change;
    bool moves;
  };
  const std::vector<Case> cases{
      {"an object made", [&] { scene().CreateObject("New"); }, true},
      {"a component added", [&] { other->AddComponent<platform::SphereCollider>(); }, true},
      {"a parent hidden", [&] { parent->SetActive(false); }, true},
      {"a parent shown again", [&] { parent->SetActive(true); }, true},
      {"shown when shown", [&] { parent->SetActive(true); }, false},
      {"a component disabled", [&] { box->SetEnabled(false); }, true},
      {"a component enabled", [&] { box->SetEnabled(true); }, true},
      {"a new parent", [&] { child->transform().SetParent(&other->transform()); }, true},
      {"a move",
       [&] {
         parent->transform().SetPosition({1.0f, 2.0f, 3.0f});
       },
       false},
      {"a turn",
       [&] {
         other->transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
       },
       false},
      {"a shape changed",
       [&] {
         box->SetSize({2.0f, 2.0f, 2.0f});
       },
       false},
      {"a collider made a trigger", [&] { box->SetIsTrigger(true); }, true},
      {"a trigger made a trigger", [&] { box->SetIsTrigger(true); }, false},
      {"a trigger made solid", [&] { box->SetIsTrigger(false); }, true},
      {"a frame with nothing made or gone", [&] { Frames(1); }, false},
      {"an object copied",
       [&] {
         scene().Instantiate(*other, {1.0f, 0.0f, 0.0f});
       },
       true},
      {"a later destroy only noted", [&] { scene().Destroy(*parent, 5.0f); }, false},
      {"an object marked for destruction", [&] { scene().Destroy(*other); }, true},
      {"the frame that destroys it", [&] { Frames(1); }, true},
  };
  for (const Case& c : cases) {
    const std::uint64_t before = scene().structureStamp();
    c.change();
    EXPECT_EQ(scene().structureStamp() != before, c.moves) << c.what;
  }
}

bool HoldsABox(const GameObject& object) {
  return object.GetComponent<platform::BoxCollider>() != nullptr;
}
bool HoldsASphere(const GameObject& object) {
  return object.GetComponent<platform::SphereCollider>() != nullptr;
}

// The watch for objects with a box: parent > child (box), other (none), loose (none).
TEST_F(StructureStampTest, AWatchMovesWithEveryChangeAmongTheObjectsOfConcernAndNoOther) {
  GameObject& loose = scene().CreateObject("Loose");
  struct Case {
    std::string what;
    std::function<void()> change;
    bool moves;
  };
  GameObject* copy = nullptr;
  const std::vector<Case> cases{
      {"an object made: its make-up is not known yet", [&] { scene().CreateObject("New"); }, true},
      {"a component of no concern added", [&] { other->AddComponent<platform::SphereCollider>(); }, false},
      {"an object of no concern hidden", [&] { other->SetActive(false); }, false},
      {"and shown", [&] { other->SetActive(true); }, false},
      {"an object of no concern given a parent", [&] { loose.transform().SetParent(&other->transform()); },
       false},
      {"an object of no concern marked for destruction", [&] { scene().Destroy(loose); }, false},
      {"the frame that destroys it", [&] { Frames(1); }, false},
      {"a parent of one hidden", [&] { parent->SetActive(false); }, true},
      {"and shown", [&] { parent->SetActive(true); }, true},
      {"its collider made a trigger", [&] { box->SetIsTrigger(true); }, true},
      {"and solid", [&] { box->SetIsTrigger(false); }, true},
      {"its component disabled", [&] { box->SetEnabled(false); }, true},
      {"and enabled", [&] { box->SetEnabled(true); }, true},
      {"one given a new parent", [&] { child->transform().SetParent(&other->transform()); }, true},
      {"and back", [&] { child->transform().SetParent(&parent->transform()); }, true},
      {"a move",
       [&] {
         parent->transform().SetPosition({1.0f, 2.0f, 3.0f});
       },
       false},
      {"a component added to a parent of one", [&] { parent->AddComponent<platform::SphereCollider>(); },
       true},
      {"a copy of one",
       [&] {
         copy = &scene().Instantiate(*child, {1.0f, 0.0f, 0.0f});
       },
       true},
      {"a box added to an object of no concern", [&] { other->AddComponent<platform::BoxCollider>(); }, true},
      {"one marked for destruction", [&] { scene().Destroy(*copy); }, true},
      {"the frame that destroys it", [&] { Frames(1); }, true},
      {"a frame with nothing made or gone", [&] { Frames(1); }, false},
      {"a parent of one marked for destruction", [&] { scene().Destroy(*parent); }, true},
  };
  for (const Case& c : cases) {
    const std::uint64_t before = scene().structureStampOf(&HoldsABox);
    c.change();
    EXPECT_EQ(scene().structureStampOf(&HoldsABox) != before, c.moves) << c.what;
  }
}

TEST_F(StructureStampTest, WatchesOfDifferentConcernsMoveApartAndStartUnlikeAnyEarlierStamp) {
  const std::uint64_t whole = scene().structureStamp();
  const std::uint64_t boxes = scene().structureStampOf(&HoldsABox);
  const std::uint64_t spheres = scene().structureStampOf(&HoldsASphere);
  EXPECT_EQ(scene().structureStampOf(&HoldsABox), boxes) << "asking again changes nothing";
  box->SetEnabled(false);
  EXPECT_NE(scene().structureStampOf(&HoldsABox), boxes);
  EXPECT_EQ(scene().structureStampOf(&HoldsASphere), spheres);
  EXPECT_NE(scene().structureStamp(), whole);
  // A new scene's watch never holds a stamp handed out before.
  auto next = host().NewScene();
  EXPECT_NE(next->structureStampOf(&HoldsABox), scene().structureStampOf(&HoldsABox));
  EXPECT_NE(next->structureStampOf(&HoldsABox), boxes);
}

TEST_F(StructureStampTest, StampsOfDifferentScenesNeverMeet) {
  const std::uint64_t old = scene().structureStamp();
  auto next = host().NewScene();
  EXPECT_NE(next->structureStamp(), old);
  host().LoadScene(std::move(next));
  EXPECT_NE(scene().structureStamp(), old);
}

TEST_F(StructureStampTest, AnObjectIsLiveWhileItAndItsParentsAreShownAndNotOnTheirWayOut) {
  EXPECT_TRUE(child->isLive());
  parent->SetActive(false);
  EXPECT_FALSE(child->isLive());
  EXPECT_FALSE(parent->isLive());
  parent->SetActive(true);
  EXPECT_TRUE(child->isLive());
  scene().Destroy(*parent);
  EXPECT_FALSE(child->isLive()) << "a destroy marks the whole subtree";
  EXPECT_TRUE(other->isLive());
}

TEST_F(StructureStampTest, AKeptValueIsWorkedOutOncePerObjectAndAgainWhenAComponentIsAdded) {
  platform::ObjectMemo<int> memo;
  int made = 0;
  const auto count = [&](const GameObject& object, int& value) {
    ++made;
    value = static_cast<int>(object.components().size());
  };
  EXPECT_EQ(memo.Of(*child, count), 1);
  EXPECT_EQ(memo.Of(*child, count), 1);
  EXPECT_EQ(memo.Of(*other, count), 0);
  EXPECT_EQ(made, 2);
  child->AddComponent<platform::SphereCollider>();
  EXPECT_EQ(memo.Of(*child, count), 2);
  EXPECT_EQ(made, 3);

  // An object made at the handle of one destroyed is asked afresh.
  scene().Destroy(*other);
  Frames(1);
  GameObject& next = scene().CreateObject("Next");
  next.AddComponent<platform::BoxCollider>();
  next.AddComponent<platform::BoxCollider>();
  EXPECT_EQ(memo.Of(next, count), 2);
  EXPECT_EQ(made, 4);
}

}  // namespace
