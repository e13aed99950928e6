// Finding components by class: exactly the components of that class or of classes derived from it,
// whether the class is a behaviour of its own, a plain subclass of one, or a family base.
#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene_query.h"
#include "support/host_fixture.h"

namespace {

using platform::GameObject;

struct Pump : platform::Behaviour<Pump> {
  static constexpr std::string_view kTypeName = "Pump";
};
// A behaviour of its own that is also a pump.
struct BigPump : platform::Behaviour<BigPump, Pump> {
  static constexpr std::string_view kTypeName = "BigPump";
};
// A plain subclass: it shares the pump's behaviour and its type name.
struct QuietPump : Pump {};
struct Valve : platform::Behaviour<Valve> {
  static constexpr std::string_view kTypeName = "Valve";
};

class ComponentLookupTest : public testing_support::HostFixture {};

TEST_F(ComponentLookupTest, AClassFindsItselfAndWhatDerivesFromItAndNothingElse) {
  GameObject& o = scene().CreateObject("Station");
  Valve& valve = o.AddComponent<Valve>();
  BigPump& big = o.AddComponent<BigPump>();
  QuietPump& quiet = o.AddComponent<QuietPump>();
  Pump& pump = o.AddComponent<Pump>();

  EXPECT_EQ(o.GetComponent<Valve>(), &valve);
  EXPECT_EQ(o.GetComponent<const Valve>(), &valve);
  EXPECT_EQ(o.GetComponents<Pump>(), (std::vector<Pump*>{&big, &quiet, &pump}));
  EXPECT_EQ(o.GetComponents<BigPump>(), std::vector<BigPump*>{&big});
  EXPECT_EQ(o.GetComponents<QuietPump>(), std::vector<QuietPump*>{&quiet}) << "not every pump is a quiet one";

  GameObject& bare = scene().CreateObject("Bare");
  bare.AddComponent<Pump>();
  EXPECT_EQ(bare.GetComponent<BigPump>(), nullptr);
  EXPECT_EQ(bare.GetComponent<QuietPump>(), nullptr);
  EXPECT_EQ(bare.GetComponent<Valve>(), nullptr);
}

TEST_F(ComponentLookupTest, AFamilyBaseFindsEveryMemberLiveInTheScene) {
  GameObject& o = scene().CreateObject("Rock");
  auto& box = o.AddComponent<platform::BoxCollider>();
  auto& sphere = o.AddComponent<platform::SphereCollider>();
  o.AddComponent<Valve>();
  EXPECT_EQ(o.GetComponents<platform::Collider>(), (std::vector<platform::Collider*>{&box, &sphere}));

  sphere.SetEnabled(false);
  EXPECT_EQ(platform::FindLiveComponents<platform::Collider>(scene()),
            std::vector<platform::Collider*>{&box});
  EXPECT_EQ(platform::FindLiveComponents<platform::SphereCollider>(scene()).size(), 0u);
}

}  // namespace
