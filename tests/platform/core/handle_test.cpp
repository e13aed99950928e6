#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "support/host_fixture.h"

namespace {

using platform::GameObject;
using platform::MissingReference;
using platform::Ref;

struct Marker : platform::Behaviour<Marker> {
  static constexpr std::string_view kTypeName = "Marker";
  int value = 0;
};

struct Unrelated : platform::Behaviour<Unrelated> {
  static constexpr std::string_view kTypeName = "Unrelated";
};

class HandleTest : public testing_support::HostFixture {};

TEST_F(HandleTest, DestroyedObjectAndComponentTestAbsentAfterTheFrame) {
  GameObject& o = scene().CreateObject("Can");
  Ref<GameObject> object = o;
  Ref<Marker> marker = o.AddComponent<Marker>();
  scene().Destroy(o);
  EXPECT_TRUE(object.IsAlive()) << "destruction waits for the end of the frame";
  Frames(1);
  EXPECT_FALSE(object.IsAlive());
  EXPECT_FALSE(marker);
  EXPECT_TRUE(marker == nullptr);
  EXPECT_THROW(marker->value = 1, MissingReference);
  EXPECT_THROW(*object, MissingReference);
}

TEST_F(HandleTest, ASlotReusedByANewObjectDoesNotReviveAnOldHandle) {
  Ref<GameObject> old = scene().CreateObject("Old");
  scene().Destroy(*old);
  Frames(1);
  for (int i = 0; i < 8; ++i) scene().CreateObject("New");
  EXPECT_FALSE(old.IsAlive());
}

// Lookups read the slot storage directly; it moves as it grows, and the lookups must follow it.
TEST_F(HandleTest, HandlesStillFindTheirObjectsAfterTheSlotTableGrows) {
  GameObject& first = scene().CreateObject("First");
  const Ref<GameObject> firstRef = first;
  const Ref<Marker> marker = first.AddComponent<Marker>();
  Ref<GameObject> last;
  for (int i = 0; i < 5000; ++i) last = scene().CreateObject("Filler");
  EXPECT_EQ(firstRef.Get(), &first);
  EXPECT_EQ(marker.Get(), first.GetComponent<Marker>());
  ASSERT_TRUE(last);
  EXPECT_EQ(last->name, "Filler");
  scene().Destroy(first);
  Frames(1);
  EXPECT_FALSE(firstRef);
  EXPECT_FALSE(marker);
  EXPECT_TRUE(last);
}

TEST_F(HandleTest, DefaultHandleIsAbsentAndCastChecksTheType) {
  Ref<Marker> none;
  EXPECT_FALSE(none);
  GameObject& o = scene().CreateObject("A");
  Ref<platform::Component> base = o.AddComponent<Marker>();
  EXPECT_TRUE(platform::RefCast<Marker>(base));
  EXPECT_FALSE(platform::RefCast<Unrelated>(base));
}

TEST_F(HandleTest, HandlesFromAnUnloadedSceneTestAbsent) {
  Ref<Marker> fromOldScene = scene().CreateObject("A").AddComponent<Marker>();
  host().LoadScene(host().NewScene());
  EXPECT_FALSE(fromOldScene);
}

TEST_F(HandleTest, ObjectKeptAcrossScenesMovesAndStaysValid) {
  GameObject& kept = scene().CreateObject("Ads");
  Ref<Marker> marker = kept.AddComponent<Marker>();
  kept.KeepAcrossScenes();
  platform::Scene& next = host().LoadScene(host().NewScene());
  ASSERT_TRUE(marker);
  EXPECT_EQ(&marker->scene(), &next);
  EXPECT_EQ(next.Find("Ads"), &marker->gameObject());
}

}  // namespace
