// Ray casts through the scene: the closest hit, layers, triggers on and off, rays that start
// inside a collider, and colliders switched on or off since the last step.
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "physics_fixture.h"
#include "platform/physics/collision_shapes.h"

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
      {"a wall grown between two moves that keep its rotation is hit at its new size",
       [&] {
         scene().physics().queriesHitTriggers = false;
         GameObject& wall = *scene().Find("Wall");
         wall.transform().SetPosition({7, 1, 0});
         Frames(1);
         wall.GetComponent<platform::BoxCollider>()->SetSize({2, 2, 2});
         wall.transform().SetPosition({6, 1, 0});
         Frames(1);
       },
       {0, 1, 0},
       east,
       forever,
       "Wall",
       5.0f},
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

// The cheap tests ahead of the exact one (bounds, the walk's stop, the reach between the grids)
// only ever spare work: every ray finds what the exact test of every collider in turn finds, bit
// for bit, including rays that graze faces, run along cell borders, start inside, end exactly on
// a hit or just short of it, and meet a static and a body at the same distance.
TEST_F(RayTest, EveryRayFindsWhatTheExactTestOfEachColliderFinds) {
  host().LoadScene(host().NewScene());
  std::mt19937 engine(5);
  const auto between = [&](float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(engine);
  };
  std::vector<platform::Collider*> colliders;  // in registration order
  std::vector<platform::Shape> shapes;
  const auto add = [&](platform::GameObject& object, int kind, platform::Vec3 size) -> platform::Collider& {
    platform::Collider* collider = nullptr;
    if (kind == 0) {
      auto& box = object.AddComponent<platform::BoxCollider>();
      box.SetSize(size);
      collider = &box;
    } else if (kind == 1) {
      auto& sphere = object.AddComponent<platform::SphereCollider>();
      sphere.SetRadius(0.5f * size.x);
      collider = &sphere;
    } else {
      auto& capsule = object.AddComponent<platform::CapsuleCollider>();
      capsule.SetRadius(0.25f * size.x);
      capsule.SetHeight(size.y + 0.5f * size.x);
      collider = &capsule;
    }
    colliders.push_back(collider);
    return *collider;
  };
  for (int i = 0; i < 60; ++i) {
    GameObject& object = scene().CreateObject("S" + std::to_string(i));
    object.transform().SetPosition({between(0, 24), between(0, 6), between(0, 24)});
    if (i % 2 == 0) object.transform().SetEulerAngles({between(-90, 90), between(0, 360), between(-90, 90)});
    if (i % 3 == 0) object.transform().SetEulerAngles({0, 90.0f * static_cast<float>(i % 4), 0});
    if (i % 7 == 3) object.layer = platform::Layer::IgnoreRaycast;
    platform::Collider& collider = add(object, i % 3, {between(0.2f, 3), between(0.2f, 3), between(0.2f, 3)});
    collider.SetIsTrigger(i % 5 == 0);
    if (i % 4 == 1) object.AddComponent<platform::Rigidbody>().isKinematic = true;
  }
  // The same box twice over, as a static and as a body, registered in both orders.
  for (const bool bodyFirst : {false, true}) {
    const float z = bodyFirst ? 30.0f : 34.0f;
    for (const bool body : {bodyFirst, !bodyFirst}) {
      GameObject& object = scene().CreateObject(body ? "TwinBody" : "TwinStatic");
      object.transform().SetPosition({12, 1, z});
      add(object, 0, {2, 2, 2});
      if (body) object.AddComponent<platform::Rigidbody>().isKinematic = true;
    }
  }
  Frames(1);
  for (const platform::Collider* collider : colliders) {
    shapes.push_back(std::visit(
        [&](const auto& local) {
          return platform::MakeWorldShape(local, collider->transform().localToWorld());
        },
        collider->localShape()));
  }

  // What the exact test of each collider in turn gives: the nearest, the earlier on a tie.
  struct Expected {
    const platform::Collider* collider = nullptr;
    platform::RayHit hit;
  };
  const auto exact = [&](Vec3 origin, Vec3 direction, float maxDistance) {
    const platform::Ray ray{origin, direction / glm::length(direction), maxDistance};
    Expected best;
    for (std::size_t i = 0; i < colliders.size(); ++i) {
      if (colliders[i]->gameObject().layer == platform::Layer::IgnoreRaycast) continue;
      const std::optional<platform::RayHit> hit = platform::RayCast(ray, shapes[i]);
      if (hit && (!best.collider || hit->distance < best.hit.distance)) best = {colliders[i], *hit};
    }
    return best;
  };
  int checked = 0;
  int hits = 0;
  const auto check = [&](Vec3 origin, Vec3 direction, float maxDistance, const char* kind) {
    const Expected expected = exact(origin, direction, maxDistance);
    const std::optional<platform::RaycastHit> found =
        scene().physics().RayCast(origin, direction, maxDistance);
    ++checked;
    ASSERT_EQ(found.has_value(), expected.collider != nullptr) << kind << " ray " << checked;
    if (!found) return;
    ++hits;
    ASSERT_EQ(found->collider.Get(), expected.collider) << kind << " ray " << checked;
    ASSERT_EQ(found->distance, expected.hit.distance) << kind << " ray " << checked;
    ASSERT_EQ(found->point, expected.hit.point) << kind << " ray " << checked;
    ASSERT_EQ(found->normal, expected.hit.normal) << kind << " ray " << checked;
  };
  const float forever = std::numeric_limits<float>::infinity();
  const auto direction = [&] {
    return glm::normalize(Vec3(between(-1, 1), between(-0.5f, 0.5f), between(-1, 1)));
  };
  for (int i = 0; i < 3000; ++i) {
    const Vec3 origin{between(-4, 28), between(-1, 7), between(-4, 38)};
    const Vec3 way = direction();
    check(origin, way, i % 2 ? forever : between(0.5f, 20), "random");
    // Ending exactly on what it hits, and just short of it.
    const Expected unbounded = exact(origin, way, forever);
    if (!unbounded.collider) continue;
    check(origin, way, unbounded.hit.distance, "ending on its hit");
    check(origin, way, std::nextafter(unbounded.hit.distance, 0.0f), "ending short of its hit");
  }
  for (std::size_t i = 0; i < colliders.size(); ++i) {
    const platform::Transform& at = colliders[i]->transform();
    check(at.position(), direction(), forever, "from inside");
    if (const auto* box = std::get_if<platform::Box>(&shapes[i])) {
      // Along each face, on its plane and a hair either side of it.
      for (int axis = 0; axis < 3; ++axis) {
        const Vec3 normal = box->rotation[axis];
        const Vec3 along = box->rotation[(axis + 1) % 3];
        const float reach = box->halfExtents[(axis + 1) % 3] + 1.0f;
        for (const float off : {-1e-6f, 0.0f, 1e-6f}) {
          const Vec3 onFace = box->center + (box->halfExtents[axis] + off) * normal;
          check(onFace - reach * along, along, forever, "grazing a face");
          check(onFace - reach * along, along, 2 * reach, "grazing a face, short");
        }
      }
    }
  }
  // Along cell borders (cells are 4 wide and 8 tall, with the ground in the middle of a layer).
  for (float x = 0; x <= 24; x += 4) {
    check({x, 1, -2}, {0, 0, 1}, forever, "along a cell border");
    check({x, 4, -2}, {0, 0, 1}, 30, "along a cell corner");
    check({-2, 1, x}, {1, 0, 0}, forever, "along a cell border");
  }
  check({12, 1, 20}, {0, 0, 1}, forever, "at a static and a body at once");
  check({12, 1, 40}, {0, 0, -1}, forever, "at a body and a static at once");
  EXPECT_GT(hits, checked / 5) << "a good part of the rays meet something";
}

TEST_F(RayTest, ARayFromANaNOriginHitsNothingAndIsLoggedOnce) {
  Layout();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(scene().physics().RayCast({nan, 1, 0}, {1, 0, 0}));
  EXPECT_FALSE(scene().physics().RayCast({0, 1, 0}, {nan, 0, 0}));
  EXPECT_EQ(log().lines().size(), 1u);
}

}  // namespace
