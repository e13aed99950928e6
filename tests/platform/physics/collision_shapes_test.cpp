// Exact shape tests: world placement, overlap for every pair of kinds, push-out and ray casts.
#include "platform/physics/collision_shapes.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kTolerance = 1e-4f;

glm::mat4 Pose(glm::vec3 position, glm::vec3 eulerDegrees = glm::vec3(0.0f),
               glm::vec3 scale = glm::vec3(1.0f)) {
  return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(glm::quat(glm::radians(eulerDegrees))) *
         glm::scale(glm::mat4(1.0f), scale);
}

Shape BoxAt(glm::vec3 center, glm::vec3 halfExtents, glm::vec3 euler = glm::vec3(0.0f),
            const glm::mat4& frame = glm::mat4(1.0f)) {
  return MakeWorldShape(LocalBox{.size = 2.0f * halfExtents}, frame * Pose(center, euler));
}

Shape SphereAt(glm::vec3 center, float radius) {
  return MakeWorldShape(LocalSphere{.radius = radius}, Pose(center));
}

Shape CapsuleAt(glm::vec3 center, float radius, float height, Axis direction) {
  return MakeWorldShape(LocalCapsule{.radius = radius, .height = height, .direction = direction},
                        Pose(center));
}

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, kTolerance) << what;
}

TEST(CollisionShapes, DegenerateInputGivesAnEmptyShapeThatTouchesNothing) {
  glm::mat4 nanPosition = Pose({0, 0, 0});
  nanPosition[3].x = kNaN;
  const struct {
    std::string name;
    Shape shape;
  } cases[] = {
      {"box of zero width", MakeWorldShape(LocalBox{.size = {0, 1, 1}}, Pose({}))},
      {"box of negative height", MakeWorldShape(LocalBox{.size = {1, -1, 1}}, Pose({}))},
      {"box of NaN depth", MakeWorldShape(LocalBox{.size = {1, 1, kNaN}}, Pose({}))},
      {"box of infinite width", MakeWorldShape(LocalBox{.size = {kInfinity, 1, 1}}, Pose({}))},
      {"box with NaN centre", MakeWorldShape(LocalBox{.center = {kNaN, 0, 0}}, Pose({}))},
      {"box on an object of zero scale", MakeWorldShape(LocalBox{}, Pose({}, {}, {1, 0, 1}))},
      {"box on an object at NaN", MakeWorldShape(LocalBox{}, nanPosition)},
      {"sphere of zero radius", MakeWorldShape(LocalSphere{.radius = 0}, Pose({}))},
      {"sphere of negative radius", MakeWorldShape(LocalSphere{.radius = -1}, Pose({}))},
      {"sphere of NaN radius", MakeWorldShape(LocalSphere{.radius = kNaN}, Pose({}))},
      {"sphere on an object at NaN", MakeWorldShape(LocalSphere{}, nanPosition)},
      {"capsule of zero radius", MakeWorldShape(LocalCapsule{.radius = 0}, Pose({}))},
      {"capsule of zero height", MakeWorldShape(LocalCapsule{.height = 0}, Pose({}))},
      {"capsule of negative height", MakeWorldShape(LocalCapsule{.height = -2}, Pose({}))},
      {"capsule of NaN radius", MakeWorldShape(LocalCapsule{.radius = kNaN}, Pose({}))},
      {"capsule on an object of zero scale", MakeWorldShape(LocalCapsule{}, Pose({}, {}, {0, 0, 0}))},
      {"sphere moved by NaN", Translated(SphereAt({}, 1), {kNaN, 0, 0})},
  };
  const Shape everything = BoxAt({}, glm::vec3(100.0f));
  const Ray through{.origin = {-50, 0, 0}, .direction = {1, 0, 0}, .maxDistance = 100};
  for (const auto& c : cases) {
    EXPECT_TRUE(IsEmpty(c.shape)) << c.name;
    EXPECT_TRUE(BoundsOf(c.shape).IsEmpty()) << c.name;
    EXPECT_FALSE(Overlaps(c.shape, everything)) << c.name;
    EXPECT_FALSE(Overlaps(everything, c.shape)) << c.name;
    EXPECT_FALSE(Penetration(c.shape, everything)) << c.name;
    EXPECT_FALSE(Penetration(everything, c.shape)) << c.name;
    EXPECT_FALSE(RayCast(through, c.shape)) << c.name;
  }
}

TEST(CollisionShapes, WorldShapesTakeTheObjectsPositionRotationAndScale) {
  // A quarter turn about Y takes local X to world -Z and local Z to world X.
  const Shape box = MakeWorldShape(LocalBox{.center = {0, 0.5f, 0}, .size = {2, 2, 2}},
                                   Pose({1, 2, 3}, {0, 90, 0}, {1, 2, 3}));
  const Box& b = std::get<Box>(box);
  ExpectNear(b.center, {1, 3, 3}, "box centre is scaled and moved");
  ExpectNear(b.halfExtents, {1, 2, 3}, "box half extents are scaled");
  ExpectNear(BoundsOf(box).min, {-2, 1, 2}, "turned box bounds min");
  ExpectNear(BoundsOf(box).max, {4, 5, 4}, "turned box bounds max");

  // A mirrored axis still scales the radius by its length.
  const Shape sphere = MakeWorldShape(LocalSphere{.radius = 0.5f}, Pose({0, 1, 0}, {}, {1, -4, 2}));
  EXPECT_NEAR(std::get<Sphere>(sphere).radius, 2.0f, kTolerance);

  const Shape capsule = MakeWorldShape(LocalCapsule{.radius = 0.5f, .height = 4, .direction = Axis::X},
                                       Pose({}, {}, {2, 1, 1}));
  const Capsule& c = std::get<Capsule>(capsule);
  EXPECT_NEAR(c.radius, 0.5f, kTolerance);
  ExpectNear(c.p0, {-3.5f, 0, 0}, "capsule core end along X");
  ExpectNear(c.p1, {3.5f, 0, 0}, "capsule core end along X");

  const Shape ball = MakeWorldShape(LocalCapsule{.radius = 0.5f, .height = 0.5f}, Pose({0, 2, 0}));
  const Capsule& stub = std::get<Capsule>(ball);
  ExpectNear(stub.p0, stub.p1, "a capsule shorter than its width is a sphere");
}

// Two boxes whose nearest features are edges: only the cross product of those edges separates
// them. The whole layout is turned so that the separating axis is not a world axis.
struct EdgeCase {
  Shape a;
  Shape b;
  glm::vec3 separatingAxis;
};

EdgeCase EdgeToEdge(float gap) {
  const glm::mat4 layout = glm::mat4_cast(glm::quat(glm::radians(glm::vec3(20, 30, 10))));
  const float reach = std::sqrt(2.0f);
  return {BoxAt({0, 0, 0}, glm::vec3(1), {0, 45, 0}, layout),
          BoxAt({2 * reach + gap, 0, 0}, glm::vec3(1), {0, 0, 45}, layout),
          glm::vec3(layout * glm::vec4(1, 0, 0, 0))};
}

TEST(CollisionShapes, OverlapTableCoversEveryPairOfKinds) {
  const struct {
    std::string name;
    Shape a;
    Shape b;
    bool overlaps;
  } cases[] = {
      {"spheres apart", SphereAt({0, 0, 0}, 1), SphereAt({2.5f, 0, 0}, 1), false},
      {"spheres overlapping", SphereAt({0, 0, 0}, 1), SphereAt({1.5f, 0, 0}, 1), true},
      {"spheres touching", SphereAt({0, 0, 0}, 1), SphereAt({2, 0, 0}, 1), false},
      {"sphere at capsule side", SphereAt({1.2f, 0.5f, 0}, 0.8f), CapsuleAt({}, 0.5f, 3, Axis::Y), true},
      {"sphere above capsule cap", SphereAt({0, 2.4f, 0}, 1), CapsuleAt({}, 0.5f, 3, Axis::Y), true},
      {"sphere beside capsule cap", SphereAt({1.1f, 2.1f, 0}, 0.5f), CapsuleAt({}, 0.5f, 3, Axis::Y), false},
      {"parallel capsules", CapsuleAt({}, 0.5f, 3, Axis::Y), CapsuleAt({0.9f, 1, 0}, 0.5f, 3, Axis::Y), true},
      {"crossing capsules", CapsuleAt({}, 0.5f, 4, Axis::X), CapsuleAt({}, 0.5f, 4, Axis::Z), true},
      {"skew capsules apart", CapsuleAt({}, 0.5f, 4, Axis::X), CapsuleAt({0, 1.1f, 0}, 0.5f, 4, Axis::Z),
       false},
      {"sphere in box face", SphereAt({1.5f, 0, 0}, 0.6f), BoxAt({}, glm::vec3(1)), true},
      {"sphere off box corner", SphereAt({1.6f, 1.6f, 0}, 0.8f), BoxAt({}, glm::vec3(1)), false},
      {"sphere inside box", SphereAt({0.2f, 0, 0}, 0.1f), BoxAt({}, glm::vec3(1)), true},
      {"sphere touching box face", SphereAt({2, 0, 0}, 1), BoxAt({}, glm::vec3(1)), false},
      {"capsule through box", CapsuleAt({}, 0.2f, 10, Axis::X), BoxAt({}, glm::vec3(1)), true},
      {"capsule past box edge", CapsuleAt({1.5f, 1.5f, 0}, 0.6f, 10, Axis::Z), BoxAt({}, glm::vec3(1)),
       false},
      {"capsule end in box face", CapsuleAt({0, 3.2f, 0}, 0.5f, 5, Axis::Y), BoxAt({}, glm::vec3(1)), true},
      {"capsule beside turned box", CapsuleAt({1.6f, 0, 0}, 0.1f, 2, Axis::Y),
       BoxAt({}, glm::vec3(1), {0, 45, 0}), false},
      {"capsule in turned box corner", CapsuleAt({1.3f, 0, 0}, 0.1f, 2, Axis::Y),
       BoxAt({}, glm::vec3(1), {0, 45, 0}), true},
      {"boxes overlapping", BoxAt({}, glm::vec3(1)), BoxAt({1.5f, 1.5f, 0}, glm::vec3(1)), true},
      {"boxes touching", BoxAt({}, glm::vec3(1)), BoxAt({2, 0, 0}, glm::vec3(1)), false},
      {"box corner into box face", BoxAt({}, glm::vec3(1)), BoxAt({2.3f, 0, 0}, glm::vec3(1), {0, 45, 0}),
       true},
      {"box corner short of box face", BoxAt({}, glm::vec3(1)), BoxAt({2.5f, 0, 0}, glm::vec3(1), {0, 45, 0}),
       false},
      {"box edges apart", EdgeToEdge(0.1f).a, EdgeToEdge(0.1f).b, false},
      {"box edges crossing", EdgeToEdge(-0.1f).a, EdgeToEdge(-0.1f).b, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Overlaps(c.a, c.b), c.overlaps) << c.name;
    EXPECT_EQ(Overlaps(c.b, c.a), c.overlaps) << c.name << " (swapped)";
    EXPECT_EQ(Penetration(c.a, c.b).has_value(), c.overlaps) << c.name << " (penetration)";
    EXPECT_EQ(Penetration(c.b, c.a).has_value(), c.overlaps) << c.name << " (penetration, swapped)";
    // Bounds never miss an overlap.
    if (c.overlaps) {
      EXPECT_TRUE(BoundsOf(c.a).Overlaps(BoundsOf(c.b))) << c.name;
    }
  }
  // The edge case means something only if the bounds alone cannot tell.
  EXPECT_TRUE(BoundsOf(EdgeToEdge(0.1f).a).Overlaps(BoundsOf(EdgeToEdge(0.1f).b)));
}

TEST(CollisionShapes, PenetrationTableGivesThePushOut) {
  const struct {
    std::string name;
    Shape moving;
    Shape fixed;
    glm::vec3 normal;
    float depth;
  } cases[] = {
      {"sphere into box face", SphereAt({1.5f, 0, 0}, 1), BoxAt({}, glm::vec3(1)), {1, 0, 0}, 0.5f},
      {"sphere centre inside box", SphereAt({0, 0.8f, 0}, 0.5f), BoxAt({}, glm::vec3(1)), {0, 1, 0}, 0.7f},
      {"standing capsule against box",
       CapsuleAt({1.3f, 0, 0}, 0.5f, 2, Axis::Y),
       BoxAt({}, glm::vec3(1)),
       {1, 0, 0},
       0.2f},
      {"capsule core inside box",
       CapsuleAt({0, 0.9f, 0}, 0.5f, 2, Axis::X),
       BoxAt({}, glm::vec3(1)),
       {0, 1, 0},
       0.6f},
      {"box against sphere", BoxAt({1.5f, 0, 0}, glm::vec3(1)), SphereAt({}, 1), {1, 0, 0}, 0.5f},
      {"box against capsule",
       BoxAt({0, 0, -1.25f}, glm::vec3(1)),
       CapsuleAt({}, 0.5f, 3, Axis::X),
       {0, 0, -1},
       0.25f},
      {"box against box", BoxAt({1.8f, 0.5f, 0}, glm::vec3(1)), BoxAt({}, glm::vec3(1)), {1, 0, 0}, 0.2f},
      {"box on turned box",
       BoxAt({0, 1.3f, 0}, glm::vec3(1)),
       BoxAt({}, glm::vec3(1), {0, 30, 0}),
       {0, 1, 0},
       0.7f},
      {"spheres", SphereAt({1.5f, 0, 0}, 1), SphereAt({}, 1), {1, 0, 0}, 0.5f},
      {"parallel capsules",
       CapsuleAt({0.5f, 0, 0}, 0.5f, 3, Axis::Y),
       CapsuleAt({}, 0.5f, 3, Axis::Y),
       {1, 0, 0},
       0.5f},
      {"sphere on capsule cap",
       SphereAt({0, 1.7f, 0}, 0.5f),
       CapsuleAt({}, 0.5f, 3, Axis::Y),
       {0, 1, 0},
       0.3f},
      {"spheres sharing a centre go up", SphereAt({}, 1), SphereAt({}, 0.5f), {0, 1, 0}, 1.5f},
  };
  for (const auto& c : cases) {
    const std::optional<Contact> contact = Penetration(c.moving, c.fixed);
    ASSERT_TRUE(contact) << c.name;
    ExpectNear(contact->normal, c.normal, c.name);
    EXPECT_NEAR(contact->depth, c.depth, kTolerance) << c.name;
  }

  // Crossing cores: any push square to both separates them.
  const std::optional<Contact> crossing =
      Penetration(CapsuleAt({}, 0.5f, 4, Axis::X), CapsuleAt({}, 0.25f, 4, Axis::Z));
  ASSERT_TRUE(crossing);
  EXPECT_NEAR(std::abs(crossing->normal.y), 1.0f, kTolerance);
  EXPECT_NEAR(crossing->depth, 0.75f, kTolerance);

  const std::optional<Contact> edges = Penetration(EdgeToEdge(-0.1f).b, EdgeToEdge(-0.1f).a);
  ASSERT_TRUE(edges);
  ExpectNear(edges->normal, EdgeToEdge(-0.1f).separatingAxis, "edge against edge");
  EXPECT_NEAR(edges->depth, 0.1f, kTolerance);
}

// A portable stream of floats: the standard distributions differ between libraries.
class ShapeDice {
 public:
  explicit ShapeDice(std::uint32_t seed) : engine_(seed) {}
  float Between(float low, float high) {
    return low + (high - low) * static_cast<float>(engine_() >> 8) * (1.0f / 16777216.0f);
  }
  glm::vec3 Point(float range) {
    return {Between(-range, range), Between(-range, range), Between(-range, range)};
  }

  Shape AnyShape() {
    const glm::mat4 pose =
        Pose(Point(1.5f), Point(180), {Between(0.5f, 2), Between(0.5f, 2), Between(0.5f, 2)});
    switch (engine_() % 3) {
      case 0:
        return MakeWorldShape(LocalSphere{.radius = Between(0.1f, 1)}, pose);
      case 1:
        return MakeWorldShape(
            LocalCapsule{
                .radius = Between(0.1f, 0.6f), .height = Between(0.2f, 3), .direction = Axis(engine_() % 3)},
            pose);
      default:
        return MakeWorldShape(LocalBox{.size = {Between(0.1f, 2), Between(0.1f, 2), Between(0.1f, 2)}}, pose);
    }
  }

 private:
  std::mt19937 engine_;
};

TEST(CollisionShapes, PushingOutAlongTheContactSeparatesEveryOverlappingPair) {
  ShapeDice dice(7);
  int overlapping = 0;
  for (int i = 0; i < 4000; ++i) {
    const Shape moving = dice.AnyShape();
    const Shape fixed = dice.AnyShape();
    const std::optional<Contact> contact = Penetration(moving, fixed);
    ASSERT_EQ(contact.has_value(), Overlaps(moving, fixed)) << "case " << i;
    if (!contact) continue;
    ++overlapping;
    EXPECT_NEAR(glm::length(contact->normal), 1.0f, kTolerance) << "case " << i;
    EXPECT_GT(contact->depth, 0.0f) << "case " << i;
    const Shape pushed = Translated(moving, contact->normal * (contact->depth + 1e-3f));
    EXPECT_FALSE(Overlaps(pushed, fixed)) << "case " << i;
  }
  // The layout keeps most pairs in contact, so the check above has something to check.
  EXPECT_GT(overlapping, 1000);
}

TEST(CollisionShapes, RayTableFindsTheFirstEntryAndSkipsShapesItStartsIn) {
  const glm::vec3 right{1, 0, 0};
  const float reach = std::sqrt(2.0f);
  const struct {
    std::string name;
    Shape shape;
    Ray ray;
    bool hits;
    float distance;
    glm::vec3 normal;
  } cases[] = {
      {"sphere ahead", SphereAt({}, 1), {{-5, 0, 0}, right, 10}, true, 4, {-1, 0, 0}},
      {"sphere passed by", SphereAt({}, 1), {{-5, 1.5f, 0}, right, 10}, false, 0, {}},
      {"sphere beyond reach", SphereAt({}, 1), {{-5, 0, 0}, right, 3.9f}, false, 0, {}},
      {"sphere behind", SphereAt({}, 1), {{5, 0, 0}, right, 10}, false, 0, {}},
      {"start inside sphere", SphereAt({}, 1), {{0.5f, 0, 0}, right, 10}, false, 0, {}},
      {"start inside sphere heading across", SphereAt({}, 1), {{0.5f, 0, 0}, -right, 10}, false, 0, {}},
      {"capsule side", CapsuleAt({}, 0.5f, 3, Axis::Y), {{-5, 0.9f, 0}, right, 10}, true, 4.5f, {-1, 0, 0}},
      {"capsule top cap",
       CapsuleAt({}, 0.5f, 3, Axis::Y),
       {{0, 5, 0}, {0, -1, 0}, 10},
       true,
       3.5f,
       {0, 1, 0}},
      {"capsule bottom cap",
       CapsuleAt({}, 0.5f, 3, Axis::Y),
       {{0, -5, 0}, {0, 1, 0}, 10},
       true,
       3.5f,
       {0, -1, 0}},
      {"capsule passed by", CapsuleAt({}, 0.5f, 3, Axis::Y), {{-5, 1.45f, 0.45f}, right, 10}, false, 0, {}},
      {"start inside capsule", CapsuleAt({}, 0.5f, 3, Axis::Y), {{0, 1.2f, 0}, right, 10}, false, 0, {}},
      {"start inside capsule heading along",
       CapsuleAt({}, 0.5f, 3, Axis::Y),
       {{0, 1.2f, 0}, {0, -1, 0}, 10},
       false,
       0,
       {}},
      {"box ahead", BoxAt({}, {1, 2, 3}), {{0, 0, -10}, {0, 0, 1}, 10}, true, 7, {0, 0, -1}},
      {"turned box face",
       BoxAt({}, glm::vec3(1), {0, 45, 0}),
       {{-5, 0, 0.2f}, right, 10},
       true,
       5 - reach + 0.2f,
       glm::normalize(glm::vec3(-1, 0, 1))},
      {"box along a face, outside", BoxAt({}, glm::vec3(1)), {{-5, 1.5f, 0}, right, 10}, false, 0, {}},
      {"box along a face, within", BoxAt({}, glm::vec3(1)), {{-5, 0.5f, 0}, right, 10}, true, 4, {-1, 0, 0}},
      {"start inside box", BoxAt({}, glm::vec3(1)), {{0, 0, 0}, right, 10}, false, 0, {}},
      {"start on box face heading out", BoxAt({}, glm::vec3(1)), {{1, 0, 0}, right, 10}, false, 0, {}},
      {"start on box face heading in", BoxAt({}, glm::vec3(1)), {{1, 0, 0}, -right, 10}, true, 0, {1, 0, 0}},
      {"empty shape", Shape{EmptyShape{}}, {{-5, 0, 0}, right, 10}, false, 0, {}},
      {"NaN ray", SphereAt({}, 1), {{kNaN, 0, 0}, right, 10}, false, 0, {}},
  };
  for (const auto& c : cases) {
    const std::optional<RayHit> hit = RayCast(c.ray, c.shape);
    ASSERT_EQ(hit.has_value(), c.hits) << c.name;
    if (!hit) continue;
    EXPECT_NEAR(hit->distance, c.distance, kTolerance) << c.name;
    ExpectNear(hit->normal, c.normal, c.name);
    ExpectNear(hit->point, c.ray.origin + c.distance * c.ray.direction, c.name);
  }
}

}  // namespace
}  // namespace platform
