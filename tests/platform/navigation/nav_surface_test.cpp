// The surface's obstacles come from the scene's static colliders: solid ones block, triggers,
// bodies, the ground and switched-off colliders do not, and a collider that appears later is
// walked round from the next plan on. The footprints a surface keeps are those working them out
// afresh gives, after every kind of change.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/navigation/nav_agent.h"
#include "platform/navigation/nav_footprint.h"
#include "platform/navigation/nav_surface.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "support/host_fixture.h"

namespace {

using platform::BoxCollider;
using platform::CapsuleCollider;
using platform::Collider;
using platform::GameObject;
using platform::NavAgent;
using platform::NavFootprint;
using platform::NavSurface;
using platform::SphereCollider;
using platform::Vec3;

class NavSurfaceTest : public testing_support::HostFixture {
 protected:
  NavSurfaceTest() { scene().CreateObject("Ground").AddComponent<NavSurface>().size = {40, 0, 40}; }

  // A wall 12 m long across the agent's way, 2 m high.
  BoxCollider& Wall(const std::string& name, const Vec3& size = {1, 2, 12}, float y = 1) {
    GameObject& wall = scene().CreateObject(name);
    wall.transform().SetPosition({0, y, 0});
    auto& collider = wall.AddComponent<BoxCollider>();
    collider.SetSize(size);
    return collider;
  }
  NavAgent& Agent() {
    GameObject& worker = scene().CreateObject("Worker");
    worker.transform().SetPosition({-8, 0, 0});
    return worker.AddComponent<NavAgent>();
  }
  // After a frame, whether `agent` plans straight across to the far side of the walls; each plan
  // goes to a new point, so none is an old one kept.
  bool PlansStraight(NavAgent& agent) {
    Frames(1);
    agent.SetDestination({8, 0, planZ_ += 0.5f});
    return agent.corners().size() == 2u;
  }

 private:
  float planZ_ = 0;
};

TEST_F(NavSurfaceTest, AStaticColliderIsWalkedRound) {
  Wall("Wall");
  NavAgent& agent = Agent();
  agent.SetDestination({8, 0, 0});
  EXPECT_GT(agent.corners().size(), 2u);
  EXPECT_GT(agent.remainingDistance(), 16.5f);
}

TEST_F(NavSurfaceTest, TriggersBodiesTheGroundAndDisabledCollidersAreNoObstacles) {
  Wall("Zone").SetIsTrigger(true);
  Wall("Cart").gameObject().AddComponent<platform::Rigidbody>();
  Wall("Slab", {40, 1, 40}, -0.5f);
  Wall("Off").SetEnabled(false);
  Wall("Hidden").gameObject().SetActive(false);
  NavAgent& agent = Agent();
  agent.SetDestination({8, 0, 0});
  EXPECT_EQ(agent.corners().size(), 2u) << "straight across";
}

TEST_F(NavSurfaceTest, AColliderThatAppearsLaterIsWalkedRoundFromTheNextPlan) {
  BoxCollider& building = Wall("Building");
  building.gameObject().SetActive(false);
  NavAgent& agent = Agent();
  agent.SetDestination({8, 0, 0});
  EXPECT_EQ(agent.corners().size(), 2u);
  Seconds(10);
  building.gameObject().SetActive(true);
  agent.SetDestination({-8, 0, 0});
  EXPECT_GT(agent.corners().size(), 2u);
}

TEST_F(NavSurfaceTest, AWallThatTakesABodyOrGoesIsNoObstacleFromTheNextPlan) {
  BoxCollider& cart = Wall("Cart");
  BoxCollider& wall = Wall("Wall");
  wall.gameObject().SetActive(false);
  NavAgent& agent = Agent();
  ASSERT_FALSE(PlansStraight(agent));
  // Cans made and carried meanwhile change nothing on the ground.
  for (int i = 0; i < 3; ++i) scene().CreateObject("Can").transform().SetParent(&agent.transform());
  ASSERT_FALSE(PlansStraight(agent));
  cart.gameObject().AddComponent<platform::Rigidbody>().isKinematic = true;
  EXPECT_TRUE(PlansStraight(agent)) << "a body's collider is no obstacle";
  wall.gameObject().SetActive(true);
  EXPECT_FALSE(PlansStraight(agent));
  scene().Destroy(wall.gameObject());
  EXPECT_TRUE(PlansStraight(agent)) << "gone";
}

// Zones and bundles come and go, and barriers switch on and off, far more often than walls do: the
// surface looks again at its obstacles only when a solid collider's object changes, so a collider
// that switches between trigger and solid must count as such a change.
TEST_F(NavSurfaceTest, AColliderSwitchedBetweenTriggerAndSolidCountsFromTheNextPlan) {
  BoxCollider& gate = Wall("Gate");
  gate.SetIsTrigger(true);
  NavAgent& agent = Agent();
  ASSERT_TRUE(PlansStraight(agent));
  // Trigger zones made, switched off and on, and gone meanwhile.
  BoxCollider& zone = Wall("Zone", {3, 2, 3});
  zone.SetIsTrigger(true);
  zone.SetEnabled(false);
  zone.SetEnabled(true);
  ASSERT_TRUE(PlansStraight(agent));
  gate.SetIsTrigger(false);
  EXPECT_FALSE(PlansStraight(agent)) << "a trigger made solid blocks";
  scene().Destroy(zone.gameObject());
  EXPECT_FALSE(PlansStraight(agent));
  gate.SetIsTrigger(true);
  EXPECT_TRUE(PlansStraight(agent)) << "a wall made a trigger no longer does";
}

// Every kind of change that moves or reshapes a footprint, each on a collider whose footprint is
// kept from the gathering before: what is gathered next must be what working it out afresh gives.
TEST_F(NavSurfaceTest, KeptFootprintsAreTheFreshOnesAfterEveryKindOfChange) {
  NavSurface& surface = *NavSurface::Find(scene());
  GameObject& yard = scene().CreateObject("Yard");
  GameObject& shed = scene().CreateObject("Shed");
  shed.transform().SetParent(&yard.transform());
  BoxCollider& wall = shed.AddComponent<BoxCollider>();
  wall.SetSize({1, 2, 6});
  GameObject& post = scene().CreateObject("Post");
  post.transform().SetParent(&shed.transform());
  post.transform().SetLocalPosition({3, 1, 0});
  SphereCollider& ball = post.AddComponent<SphereCollider>();
  GameObject& pipe = scene().CreateObject("Pipe");
  pipe.transform().SetPosition({-5, 0.5f, 2});
  CapsuleCollider& capsule = pipe.AddComponent<CapsuleCollider>();
  capsule.SetDirection(platform::Axis::X);
  const std::vector<const Collider*> colliders{&wall, &ball, &capsule};
  const auto fresh = [&] {
    std::vector<NavFootprint> footprints(surface.footprints());
    const platform::NavBand band{.bottom = surface.stepHeight, .top = surface.agentHeight};
    for (const Collider* collider : colliders) {
      if (!collider->enabled()) continue;
      if (const std::optional<NavFootprint> footprint = platform::FootprintOf(collider->WorldShape(), band))
        footprints.push_back(*footprint);
    }
    return footprints;
  };
  // Each case changes what is gathered, but for those that must leave it as it was.
  const struct {
    const char* change;
    std::function<void()> make;
    bool leavesItAsItWas = false;
  } changes[] = {
      {"moved",
       [&] {
         shed.transform().SetPosition({2, 1, -1});
       }},
      {"set again where it was", [&] { shed.transform().SetPosition(shed.transform().position()); }, true},
      {"turned",
       [&] {
         shed.transform().SetEulerAngles({0, 30, 0});
       }},
      {"tilted",
       [&] {
         shed.transform().SetLocalEulerAngles({20, 30, 10});
       }},
      {"parent turned",
       [&] {
         yard.transform().SetEulerAngles({0, -75, 0});
       }},
      {"parent scaled",
       [&] {
         yard.transform().SetLocalScale({2, 1, 0.5f});
       }},
      {"parent moved",
       [&] {
         yard.transform().SetPosition({-3, 0, 4});
       }},
      {"re-parented", [&] { post.transform().SetParent(&yard.transform()); }},
      {"resized",
       [&] {
         wall.SetSize({2, 3, 4});
       }},
      {"centre moved",
       [&] {
         wall.SetCenter({0.5f, 0, -1});
       }},
      {"radius", [&] { ball.SetRadius(1.5f); }},
      {"height", [&] { capsule.SetHeight(5); }},
      {"axis", [&] { capsule.SetDirection(platform::Axis::Z); }},
      {"switched off", [&] { ball.SetEnabled(false); }},
      {"moved while off",
       [&] {
         post.transform().SetLocalPosition({-2, 1, 1});
       },
       true},
      {"switched on", [&] { ball.SetEnabled(true); }},
      {"step raised over the pipe", [&] { surface.stepHeight = 1.5f; }},
      {"step back", [&] { surface.stepHeight = 0.1f; }},
      {"agents under everything", [&] { surface.agentHeight = -5; }},
      {"agents back", [&] { surface.agentHeight = 2; }},
      {"given footprints",
       [&] {
         surface.SetFootprints({platform::NavRound{.a = {1, 1}, .b = {1, 1}, .radius = 1}});
       }},
  };
  ASSERT_EQ(surface.GatherObstacles(), fresh());
  for (const auto& [change, make, leavesItAsItWas] : changes) {
    const std::vector<NavFootprint> before = surface.GatherObstacles();
    make();
    EXPECT_EQ(surface.GatherObstacles(), fresh()) << change;
    EXPECT_EQ(surface.GatherObstacles() == before, leavesItAsItWas) << change;
  }
}

}  // namespace
