// Ground footprints of collider shapes: exact for upright boxes, round shapes and capsules, covering
// every corner of a tilted box, and nothing for shapes out of the agents' height band.
#include "platform/navigation/nav_footprint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <variant>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/math.h"

namespace platform {
namespace {

Mat4 Pose(const Vec3& position, const Vec3& eulerDegrees = Vec3(0.0f)) {
  return glm::translate(Mat4(1.0f), position) * glm::mat4_cast(EulerToQuat(eulerDegrees));
}

// Where a ground point lies in the box footprint's own frame.
Vec2 InBox(const NavBox& box, const Vec2& p) {
  const float yaw = glm::radians(box.yawDegrees);
  const Vec2 d = p - box.center;
  return {glm::dot(d, Vec2(std::cos(yaw), -std::sin(yaw))), glm::dot(d, Vec2(std::sin(yaw), std::cos(yaw)))};
}

TEST(NavFootprint, UprightTurnedBoxGivesItsRectangle) {
  const Vec3 size{4, 3, 2};
  const Mat4 pose = Pose({5, 1.5f, -2}, {0, 30, 0});
  const auto footprint = FootprintOf(MakeWorldShape(LocalBox{.size = size}, pose));
  ASSERT_TRUE(footprint.has_value());
  const auto& box = std::get<NavBox>(*footprint);
  EXPECT_NEAR(box.center.x, 5, 1e-5f);
  EXPECT_NEAR(box.center.y, -2, 1e-5f);
  EXPECT_NEAR(box.halfSize.x, 2, 1e-5f);
  EXPECT_NEAR(box.halfSize.y, 1, 1e-5f);
  // The box's own +X corner lands where the transform puts it.
  const Vec3 corner = Vec3(pose * glm::vec4(2, 0, 1, 1));
  EXPECT_LT(glm::distance(InBox(box, {corner.x, corner.z}), Vec2(2, 1)), 1e-4f);
}

TEST(NavFootprint, TiltedBoxCoversEveryCorner) {
  const Vec3 half{1.5f, 0.5f, 1};
  const Mat4 pose = Pose({0, 1, 0}, {25, 40, 60});
  const auto footprint = FootprintOf(MakeWorldShape(LocalBox{.size = 2.0f * half}, pose));
  ASSERT_TRUE(footprint.has_value());
  const auto& box = std::get<NavBox>(*footprint);
  for (int corner = 0; corner < 8; ++corner) {
    const Vec3 local{corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y,
                     corner & 4 ? half.z : -half.z};
    const Vec3 world = Vec3(pose * glm::vec4(local, 1));
    const Vec2 inside = glm::abs(InBox(box, {world.x, world.z}));
    EXPECT_LE(inside.x, box.halfSize.x + 1e-4f) << corner;
    EXPECT_LE(inside.y, box.halfSize.y + 1e-4f) << corner;
  }
  // Not much larger than the corners need: some corner touches each side.
  EXPECT_LT(box.halfSize.x * box.halfSize.y, 4 * half.x * half.z);
}

TEST(NavFootprint, RoundShapesGiveDiscsAndCapsulesTheirGroundSegment) {
  const auto disc = FootprintOf(MakeWorldShape(LocalSphere{.radius = 0.7f}, Pose({3, 0.5f, 4})));
  ASSERT_TRUE(disc.has_value());
  const auto& round = std::get<NavRound>(*disc);
  EXPECT_EQ(round.a, Vec2(3, 4));
  EXPECT_EQ(round.b, Vec2(3, 4));
  EXPECT_FLOAT_EQ(round.radius, 0.7f);

  const auto lying = FootprintOf(
      MakeWorldShape(LocalCapsule{.radius = 0.4f, .height = 3, .direction = Axis::X}, Pose({0, 0.4f, 2})));
  ASSERT_TRUE(lying.has_value());
  const auto& capsule = std::get<NavRound>(*lying);
  EXPECT_NEAR(glm::distance(capsule.a, capsule.b), 3 - 2 * 0.4f, 1e-5f);
  EXPECT_NEAR(0.5f * (capsule.a + capsule.b).y, 2, 1e-5f);
  EXPECT_FLOAT_EQ(capsule.radius, 0.4f);
}

struct OutOfBandCase {
  const char* name;
  Shape shape;
};

class NavFootprintOutOfBand : public testing::TestWithParam<OutOfBandCase> {};

TEST_P(NavFootprintOutOfBand, GivesNothing) {
  EXPECT_FALSE(FootprintOf(GetParam().shape).has_value());
}

INSTANTIATE_TEST_SUITE_P(
    NavFootprint, NavFootprintOutOfBand,
    testing::Values(
        OutOfBandCase{"GroundSlab", MakeWorldShape(LocalBox{.size = {50, 1, 50}}, Pose({0, -0.5f, 0}))},
        OutOfBandCase{"KerbToStepOver",
                      MakeWorldShape(LocalBox{.size = {5, 0.1f, 0.3f}}, Pose({0, 0.04f, 0}))},
        OutOfBandCase{"SignOverhead", MakeWorldShape(LocalSphere{.radius = 0.5f}, Pose({0, 3, 0}))},
        OutOfBandCase{"Empty", EmptyShape{}},
        OutOfBandCase{"ZeroSize", MakeWorldShape(LocalBox{.size = {0, 1, 1}}, Pose({0, 1, 0}))}),
    [](const auto& paramInfo) { return paramInfo.param.name; });

}  // namespace
}  // namespace platform
