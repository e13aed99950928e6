#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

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

// The world values as a walk up the parent chain gives them, which kept values must equal bit for
// bit (replays compare state hashes across builds).
platform::Mat4 WalkedMatrix(const platform::Transform& t) {
  const platform::Mat4 local = glm::translate(platform::Mat4(1.0f), t.localPosition()) *
                               glm::mat4_cast(t.localRotation()) *
                               glm::scale(platform::Mat4(1.0f), t.localScale());
  return t.parent() ? WalkedMatrix(*t.parent()) * local : local;
}
Vec3 WalkedPosition(const platform::Transform& t) {
  return t.parent() ? Vec3(WalkedMatrix(*t.parent()) * platform::Vec4(t.localPosition(), 1.0f))
                    : t.localPosition();
}
Quat WalkedRotation(const platform::Transform& t) {
  return t.parent() ? WalkedRotation(*t.parent()) * t.localRotation() : t.localRotation();
}
Vec3 WalkedScale(const platform::Transform& t) {
  return t.parent() ? WalkedScale(*t.parent()) * t.localScale() : t.localScale();
}

TEST_F(TransformTest, KeptWorldValuesFollowEveryChangeAboveThem) {
  struct Chain {
    GameObject* top;
    GameObject* middle;
    GameObject* bottom;
    GameObject* elsewhere;
  };
  const std::vector<std::pair<std::string, std::function<void(Chain&)>>> changes{
      {"top moves",
       [](Chain& c) {
         c.top->transform().SetLocalPosition({3.3f, -1, 7});
       }},
      {"top turns",
       [](Chain& c) {
         c.top->transform().SetEulerAngles({10, 33, -5});
       }},
      {"top grows",
       [](Chain& c) {
         c.top->transform().SetLocalScale({1.5f, 0.7f, 2});
       }},
      {"middle placed in the world",
       [](Chain& c) {
         c.middle->transform().SetPosition({-4, 2, 0.25f});
       }},
      {"middle turned in the world",
       [](Chain& c) {
         c.middle->transform().SetEulerAngles({0, -71, 12});
       }},
      {"middle moves to another parent",
       [](Chain& c) { c.middle->transform().SetParent(&c.elsewhere->transform()); }},
      {"the other parent moves after the move",
       [](Chain& c) {
         c.middle->transform().SetParent(&c.elsewhere->transform());
         c.bottom->transform().position();
         c.elsewhere->transform().SetLocalPosition({0, 9, 0});
       }},
      {"middle becomes a root", [](Chain& c) { c.middle->transform().SetParent(nullptr); }},
      {"bottom moves locally",
       [](Chain& c) {
         c.bottom->transform().SetLocalPosition({0.1f, 0.2f, 0.3f});
       }},
  };
  for (const auto& [name, change] : changes) {
    Chain chain{&scene().CreateObject("Top"), nullptr, nullptr, &scene().CreateObject("Elsewhere")};
    chain.middle = &scene().CreateObject("Middle", chain.top);
    chain.bottom = &scene().CreateObject("Bottom", chain.middle);
    chain.top->transform().SetPosition({1, 2, 3});
    chain.top->transform().SetEulerAngles({0, 40, 0});
    chain.middle->transform().SetLocalPosition({0, 0, 2});
    chain.middle->transform().SetLocalScale({2, 2, 2});
    chain.bottom->transform().SetLocalPosition({1, 0, 0});
    chain.bottom->transform().SetLocalEulerAngles({0, 0, 30});
    chain.elsewhere->transform().SetPosition({-2, 0, 5});
    chain.elsewhere->transform().SetEulerAngles({90, 0, 0});
    for (GameObject* o : {chain.top, chain.middle, chain.bottom}) o->transform().localToWorld();  // kept now
    const std::uint64_t stampBefore = chain.bottom->transform().poseStamp();

    change(chain);
    // Every change is at or above the bottom: its stamp moves on, kept world pose or not.
    const std::uint64_t stampAfter = chain.bottom->transform().poseStamp();
    EXPECT_NE(stampAfter, stampBefore) << name;
    chain.bottom->transform().localToWorld();
    EXPECT_EQ(chain.bottom->transform().poseStamp(), stampAfter) << name << ": once its world pose is kept";
    for (GameObject* o : {chain.top, chain.middle, chain.bottom}) {
      const platform::Transform& t = o->transform();
      EXPECT_EQ(t.localToWorld(), WalkedMatrix(t)) << name << ": " << o->name;
      EXPECT_EQ(t.position(), WalkedPosition(t)) << name << ": " << o->name;
      EXPECT_EQ(t.rotation(), WalkedRotation(t)) << name << ": " << o->name;
      EXPECT_EQ(t.lossyScale(), WalkedScale(t)) << name << ": " << o->name;
      EXPECT_EQ(t.InverseTransformPoint({1, 2, 3}),
                Vec3(glm::inverse(WalkedMatrix(t)) * platform::Vec4(1, 2, 3, 1)))
          << name << ": " << o->name;
    }
  }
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

// A copy whose creation copies another template: the inner copy is made inside the outer one's
// Instantiate, and each points its handles at its own parts.
struct Spawner : platform::Behaviour<Spawner> {
  static constexpr std::string_view kTypeName = "Spawner";
  Ref<GameObject> inner;  // the template to copy on creation
  Ref<GameObject> spawned;
  template <class V>
  void Fields(V& v) {
    v("inner", inner);
    v("spawned", spawned);
  }
  void Awake() override {
    if (inner) spawned = scene().Instantiate(*inner, {0, 0, 0});
  }
};

TEST_F(TransformTest, ACopyMadeWhileAnotherIsCopiedPointsAtItsOwnParts) {
  GameObject& pump = scene().CreateTemplate("Pump");
  Holder& holder = pump.AddComponent<Holder>();
  holder.slot = scene().CreateObject("Slot", &pump);
  GameObject& station = scene().CreateTemplate("Station");
  Holder& stationHolder = station.AddComponent<Holder>();
  stationHolder.slot = scene().CreateObject("Slot", &station);
  station.AddComponent<Spawner>().inner = pump;

  for (int i = 0; i < 3; ++i) {
    GameObject& copy = scene().Instantiate(station, {5, 0, 0});
    GameObject* spawned = copy.GetComponent<Spawner>()->spawned.Get();
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(copy.GetComponent<Holder>()->slot.Get(), copy.FindChild("Slot"));
    EXPECT_EQ(spawned->GetComponent<Holder>()->slot.Get(), spawned->FindChild("Slot"));
    EXPECT_EQ(spawned->GetComponent<Spawner>(), nullptr);
  }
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
