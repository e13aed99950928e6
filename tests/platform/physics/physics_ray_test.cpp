// Ray casts through the scene: the closest hit, layers, triggers on and off, rays that start
// inside a collider, and colliders switched on or off since the last step.
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace {

using platform::GameObject;
using platform::Vec3;

class RayTest : public testing_support::PhysicsFixture {
 protected:
  // Along +X at height 1: a wall that rays ignore, a zone, a wall, and a far wall.
  void Layout() {
    host().LoadScene(host().NewScene());
    Box("Near", {2, 1, 0}, {0.2f, 2, 2}).layer = platform::Layer::IgnoreRaycast;
    Zone("Zone", {4, 1, 0}, {1, 2, 2});
    Box("Wall", {6, 1, 0}, {0.2f, 2, 2});
    Box("Far", {10, 1, 0}, {0.2f, 2, 2});
    Frames(1);
  }
};

TEST_F(RayTest, TableOfRayCases) {
  const float forever = std::numeric_limits<float>::infinity();
  const Vec3 east{1, 0, 0};
  const struct {
    std::string name;
    std::function<void()> change;
    Vec3 origin;
    Vec3 direction;
    float maxDistance;
    std::string hit;  // empty: no hit
    float distance;
  } cases[] = {
      {"the zone is the first thing not ignored", [] {}, {0, 1, 0}, east, forever, "Zone", 3.5f},
      {"with triggers off, the wall behind it",
       [&] { scene().physics().queriesHitTriggers = false; },
       {0, 1, 0},
       east,
       forever,
       "Wall",
       5.9f},
      {"a ray that starts inside a wall skips it", [] {}, {6, 1, 0}, east, forever, "Far", 3.9f},
      {"a switched-off zone is not hit",
       [&] { scene().Find("Zone")->GetComponent<platform::BoxCollider>()->SetEnabled(false); },
       {0, 1, 0},
       east,
       forever,
       "Wall",
       5.9f},
      {"the ignored wall counts again on the default layer",
       [&] { scene().Find("Near")->layer = platform::Layer::Default; },
       {0, 1, 0},
       east,
       forever,
       "Near",
       1.9f},
      {"too short to reach anything", [] {}, {0, 1, 0}, east, 3.0f, "", 0},
      {"pointing away", [] {}, {0, 1, 0}, -east, forever, "", 0},
      {"over the top", [] {}, {0, 2.5f, 0}, east, forever, "", 0},
      {"a direction of any length", [] {}, {0, 1, 0}, {7, 0, 0}, forever, "Zone", 3.5f},
      {"no direction", [] {}, {0, 1, 0}, {0, 0, 0}, forever, "", 0},
      {"a collider enabled since the last step is hit at once",
       [&] {
         Box("Late", {1, 1, 0}, {0.2f, 2, 2});
       },
       {0, 1, 0},
       east,
       forever,
       "Late",
       0.9f},
      {"a body is hit where the last step left it",
       [&] {
         GameObject& ball = Ball("Ball", {-5, 1, 5});
         ball.transform().SetPosition({1, 1, 0});
         Frames(1);
       },
       {0, 1, 0},
       east,
       forever,
       "Ball",
       0.5f},
      {"a body beyond a nearer wall is not hit, though the two share a cell",
       [&] {
         Box("Close", {1, 1, 0}, {0.2f, 2, 2});
         Ball("Ball", {3, 1, 0});
         Frames(1);
       },
       {0, 1, 0},
       east,
       forever,
       "Close",
       0.9f},
  };
  for (const auto& c : cases) {
    Layout();
    c.change();
    const std::optional<platform::RaycastHit> hit =
        scene().physics().RayCast(c.origin, c.direction, c.maxDistance);
    ASSERT_EQ(hit.has_value(), !c.hit.empty()) << c.name;
    if (!hit) continue;
    EXPECT_EQ(hit->collider->gameObject().name, c.hit) << c.name;
    EXPECT_NEAR(hit->distance, c.distance, 1e-4f) << c.name;
    EXPECT_NEAR(hit->point.x, c.origin.x + c.distance, 1e-4f) << c.name;
    EXPECT_NEAR(hit->normal.x, -1.0f, 1e-4f) << c.name;
  }
}

TEST_F(RayTest, ARayFromANaNOriginHitsNothingAndIsLoggedOnce) {
  Layout();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(scene().physics().RayCast({nan, 1, 0}, {1, 0, 0}));
  EXPECT_FALSE(scene().physics().RayCast({0, 1, 0}, {nan, 0, 0}));
  EXPECT_EQ(log().lines().size(), 1u);
}

}  // namespace
