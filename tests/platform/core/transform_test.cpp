#include <gtest/gtest.h>

#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "support/host_fixture.h"

namespace {

using platform::GameObject;
using platform::Quat;
using platform::Ref;
using platform::Vec3;

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class TransformTest : public testing_support::HostFixture {};

TEST_F(TransformTest, SettingOrClearingAParentKeepsTheWorldPose) {
  GameObject& parent = scene().CreateObject("Parent");
  parent.transform().SetPosition({10, 0, 5});
  parent.transform().SetEulerAngles({0, 90, 0});
  parent.transform().SetLocalScale({2, 2, 2});
  GameObject& can = scene().CreateObject("Can");
  can.transform().SetPosition({11, 1, 5});
  can.transform().SetEulerAngles({0, 45, 0});

  can.transform().SetParent(&parent.transform());
  ExpectNear(can.transform().position(), {11, 1, 5});
  ExpectNear(can.transform().eulerAngles(), {0, 45, 0});
  ExpectNear(can.transform().lossyScale(), {1, 1, 1});
  ExpectNear(can.transform().localScale(), {0.5f, 0.5f, 0.5f});

  parent.transform().SetPosition({0, 0, 0});  // the child moves with its parent
  ExpectNear(can.transform().position(), {1, 1, 0});

  can.transform().SetParent(nullptr);
  ExpectNear(can.transform().position(), {1, 1, 0});
  ExpectNear(can.transform().localScale(), {1, 1, 1});
  EXPECT_EQ(parent.transform().childCount(), 0u);
}

TEST_F(TransformTest, EulerAnglesRoundTripAndAxesFollowTheRotation) {
  for (Vec3 e : {Vec3{0, 0, 0}, Vec3{30, 0, 0}, Vec3{0, 270, 0}, Vec3{10, 20, 30}, Vec3{300, 45, 10}}) {
    GameObject& o = scene().CreateObject("O");
    o.transform().SetEulerAngles(e);
    ExpectNear(o.transform().eulerAngles(), e, 1e-2f);
  }
  GameObject& o = scene().CreateObject("Turned");
  o.transform().SetEulerAngles({0, 90, 0});
  ExpectNear(o.transform().forward(), {1, 0, 0});
  ExpectNear(o.transform().right(), {0, 0, -1});
  ExpectNear(o.transform().up(), {0, 1, 0});
}

TEST_F(TransformTest, LookRotationPointsForwardAlongTheVector) {
  for (Vec3 f : {Vec3{1, 0, 0}, Vec3{0, 0, -1}, Vec3{-1, 0, 1}, Vec3{0, 1, 0}}) {
    const Quat q = platform::LookRotation(f);
    ExpectNear(q * platform::kForward, glm::normalize(f));
  }
  const Quat none = platform::LookRotation({0, 0, 0});
  EXPECT_EQ(none, platform::kIdentity);
}

TEST_F(TransformTest, SlerpFactorIsClamped) {
  const Quat from = platform::kIdentity;
  const Quat to = platform::EulerToQuat({0, 90, 0});
  EXPECT_EQ(platform::SlerpClamped(from, to, 5.0f), to);
  EXPECT_EQ(platform::SlerpClamped(from, to, -1.0f), from);
  ExpectNear(platform::QuatToEuler(platform::SlerpClamped(from, to, 0.5f)), {0, 45, 0});
}

struct Holder : platform::Behaviour<Holder> {
  static constexpr std::string_view kTypeName = "Holder";
  Ref<GameObject> slot;
  Ref<GameObject> outside;
  std::vector<Ref<platform::Transform>> points;
  template <class V>
  void Fields(V& v) {
    v("slot", slot);
    v("outside", outside);
    v("points", points);
  }
};

TEST_F(TransformTest, ACopyOfATemplatePointsItsInnerHandlesAtItsOwnParts) {
  GameObject& outside = scene().CreateObject("Outside");
  GameObject& pump = scene().CreateTemplate("Pump");
  GameObject& slot = scene().CreateObject("Slot", &pump);
  slot.transform().SetLocalPosition({0, 1, 0});
  Holder& holder = pump.AddComponent<Holder>();
  holder.slot = slot;
  holder.outside = outside;
  holder.points = {slot.transform(), outside.transform()};
  EXPECT_EQ(scene().Find("Pump"), nullptr) << "templates are not part of the scene";

  GameObject& copy = scene().Instantiate(pump, {5, 0, 0});
  Holder* copied = copy.GetComponent<Holder>();
  ASSERT_NE(copied, nullptr);
  ASSERT_TRUE(copied->slot);
  EXPECT_EQ(copied->slot.Get(), copy.FindChild("Slot"));
  EXPECT_EQ(copied->outside.Get(), &outside);
  EXPECT_EQ(copied->points[0].Get(), &copy.FindChild("Slot")->transform());
  EXPECT_EQ(copied->points[1].Get(), &outside.transform());
  ExpectNear(copy.FindChild("Slot")->transform().position(), {5, 1, 0});
  EXPECT_TRUE(copied->isActiveAndEnabled());
  EXPECT_FALSE(holder.isActiveAndEnabled()) << "the template itself never plays";
}

// Transforms are stored apart from their objects, and the next scene's objects take over the storage
// of the scene that went: never that of an object kept across the change.
TEST_F(TransformTest, AKeptObjectKeepsItsPoseWhileTheNextScenesObjectsTakeOverTheOldStorage) {
  for (int i = 0; i < 4; ++i) scene().CreateObject("Gone").transform().SetPosition({9, 9, 9});
  GameObject& kept = scene().CreateObject("Ads");
  kept.transform().SetPosition({1, 2, 3});
  kept.transform().SetLocalScale({2, 2, 2});
  GameObject& badge = scene().CreateObject("Badge", &kept);
  badge.transform().SetLocalPosition({0, 1, 0});
  kept.KeepAcrossScenes();
  for (int i = 0; i < 4; ++i) scene().CreateObject("Gone").transform().SetPosition({9, 9, 9});

  platform::Scene& next = host().LoadScene(host().NewScene());
  std::vector<GameObject*> fresh;
  for (int i = 0; i < 10; ++i) fresh.push_back(&next.CreateObject("Fresh"));
  for (GameObject* o : fresh) {
    EXPECT_EQ(o->transform().position(), Vec3(0, 0, 0));
    EXPECT_EQ(o->transform().localScale(), Vec3(1, 1, 1));
    EXPECT_EQ(o->transform().childCount(), 0u);
    o->transform().SetPosition({5, 5, 5});
  }
  EXPECT_EQ(kept.transform().position(), Vec3(1, 2, 3));
  EXPECT_EQ(kept.transform().localScale(), Vec3(2, 2, 2));
  ASSERT_EQ(kept.transform().GetChild(0), &badge.transform());
  ExpectNear(badge.transform().position(), {1, 4, 3});
}

}  // namespace
