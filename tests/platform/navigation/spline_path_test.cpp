// A path follower's curve: through every point, equal distance steps make equal steps along the
// curve, a closed path wraps and an open one holds at its ends, and too few points are refused.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "platform/navigation/spline_path.h"

namespace platform {
namespace {

// A lopsided road loop: long straights, a tight bend and bunched points.
const std::vector<glm::vec3> kRoad = {{0, 0, 0},   {20, 0, 0},  {24, 0, 1}, {25, 0, 4},    {25, 0, 20},
                                      {24, 0, 22}, {22, 0, 23}, {2, 0, 23}, {0.5f, 0, 22}, {0, 0, 20}};

float NearestApproach(const SplinePath& path, const glm::vec3& point) {
  float nearest = std::numeric_limits<float>::infinity();
  for (float d = 0; d <= path.Length(); d += 0.01f)
    nearest = std::min(nearest, glm::distance(path.PositionAt(d), point));
  return nearest;
}

TEST(SplinePath, PassesThroughEveryPoint) {
  for (const bool closed : {false, true}) {
    const SplinePath path(kRoad, closed);
    ASSERT_TRUE(path.Valid()) << path.Error();
    for (const glm::vec3& point : kRoad) EXPECT_LT(NearestApproach(path, point), 0.01f) << closed;
  }
  const SplinePath open(kRoad, false);
  EXPECT_EQ(open.PositionAt(0), kRoad.front());
  EXPECT_LT(glm::distance(open.PositionAt(open.Length()), kRoad.back()), 1e-4f);
}

TEST(SplinePath, EqualDistanceStepsAreEqualStepsAlongTheCurve) {
  const SplinePath path(kRoad, true);
  constexpr float kStep = 5.0f * 0.02f;  // a car at 5 m/s over one physics step
  glm::vec3 previous = path.PositionAt(0);
  for (float d = kStep; d < 3 * path.Length(); d += kStep) {
    const glm::vec3 position = path.PositionAt(d);
    ASSERT_NEAR(glm::distance(previous, position), kStep, 0.005f * kStep) << "at " << d;
    previous = position;
  }
}

TEST(SplinePath, ClosedCircleHasTheCircumference) {
  std::vector<glm::vec3> circle;
  constexpr float kRadius = 10;
  for (int i = 0; i < 12; ++i) {
    const float angle = 2 * std::numbers::pi_v<float> * i / 12;
    circle.push_back({kRadius * std::cos(angle), 1, kRadius * std::sin(angle)});
  }
  const SplinePath path(circle, true);
  EXPECT_NEAR(path.Length(), 2 * std::numbers::pi_v<float> * kRadius, 0.005f * path.Length());
  for (float d = 0; d < path.Length(); d += 0.5f) {
    const glm::vec3 p = path.PositionAt(d);
    EXPECT_NEAR(glm::length(glm::vec2(p.x, p.z)), kRadius, 0.05f);
    EXPECT_FLOAT_EQ(p.y, 1);
    // Tangent of a circle: at right angles to the radius.
    EXPECT_NEAR(glm::dot(path.TangentAt(d), glm::normalize(glm::vec3(p.x, 0, p.z))), 0, 0.02f);
  }
}

TEST(SplinePath, ClosedPathWrapsSmoothly) {
  const SplinePath path(kRoad, true);
  const float length = path.Length();
  for (const float d : {0.0f, 3.5f, 41.0f}) {
    EXPECT_LT(glm::distance(path.PositionAt(d + length), path.PositionAt(d)), 1e-3f);
    EXPECT_LT(glm::distance(path.PositionAt(d - 2 * length), path.PositionAt(d)), 1e-3f);
  }
  // Across the seam: no jump in place or heading.
  EXPECT_LT(glm::distance(path.PositionAt(length - 0.01f), path.PositionAt(0.01f)), 0.021f);
  EXPECT_GT(glm::dot(path.TangentAt(length - 0.01f), path.TangentAt(0.01f)), 0.999f);
  EXPECT_GE(path.Wrap(-1e-9f), 0.0f);
  EXPECT_LT(path.Wrap(-1e-9f), length);
}

TEST(SplinePath, OpenPathHoldsAtItsEnds) {
  const SplinePath path(kRoad, false);
  EXPECT_EQ(path.PositionAt(-3), kRoad.front());
  EXPECT_EQ(path.PositionAt(path.Length() + 5), path.PositionAt(path.Length()));
  EXPECT_EQ(path.Wrap(path.Length() + 5), path.Length());
}

TEST(SplinePath, TangentIsUnitAndPointsAlongTheWay) {
  const SplinePath path(kRoad, true);
  for (float d = 0; d < path.Length(); d += 0.37f) {
    const glm::vec3 tangent = path.TangentAt(d);
    EXPECT_NEAR(glm::length(tangent), 1, 1e-4f);
    const glm::vec3 ahead = path.PositionAt(d + 0.05f) - path.PositionAt(d);
    EXPECT_GT(glm::dot(tangent, glm::normalize(ahead)), 0.99f) << "at " << d;
  }
}

// The pose is the position and the tangent bit for bit, on closed and open paths, past both ends and
// at a there-and-back path's turn, where the tangent comes from the chord.
TEST(SplinePath, PoseIsThePositionAndTheTangent) {
  const std::vector<glm::vec3> thereAndBack = {{0, 0, 0}, {5, 0, 0}, {0, 0, 0}};
  for (const SplinePath& path :
       {SplinePath(kRoad, true), SplinePath(kRoad, false), SplinePath(thereAndBack, false), SplinePath()}) {
    for (float d = -3.0f; d < path.Length() + 3.0f; d += 0.61f) {
      const SplinePath::Pose pose = path.PoseAt(d);
      EXPECT_EQ(pose.position, path.PositionAt(d)) << "at " << d;
      EXPECT_EQ(pose.tangent, path.TangentAt(d)) << "at " << d;
    }
  }
}

// A cursor only spares the search: whichever way and however far the distance goes from where it
// was last, even from a cursor of another, longer path, the pose is the one found without it.
TEST(SplinePath, ACursorFindsThePoseFoundWithoutIt) {
  const std::vector<glm::vec3> thereAndBack = {{0, 0, 0}, {5, 0, 0}, {0, 0, 0}};
  const SplinePath longer(std::vector<glm::vec3>{{0, 0, 0}, {500, 0, 0}}, false);
  const struct {
    const char* name;
    float start;
    float step;
  } walks[] = {
      {"forward by a car's frame", 0.0f, 4.0f / 60.0f},
      {"forward by less than a sample", 1.0f, 0.013f},
      {"standing", 7.3f, 0.0f},
      {"backward", 40.0f, -0.07f},
      {"forward in long jumps", 0.5f, 9.7f},
      {"backward past the start", 2.0f, -1.3f},
  };
  for (const SplinePath& path :
       {SplinePath(kRoad, true), SplinePath(kRoad, false), SplinePath(thereAndBack, false)}) {
    for (const auto& walk : walks) {
      SplinePath::Cursor cursor;
      longer.PoseAt(450.0f, cursor);
      for (int i = 0; i < 2000; ++i) {
        const float d = walk.start + static_cast<float>(i) * walk.step;
        const SplinePath::Pose expected = path.PoseAt(d);
        const SplinePath::Pose found = path.PoseAt(d, cursor);
        ASSERT_EQ(found.position, expected.position) << walk.name << " at " << d;
        ASSERT_EQ(found.tangent, expected.tangent) << walk.name << " at " << d;
      }
    }
  }
}

TEST(SplinePath, TwoPointsMakeAStraightLine) {
  const std::vector<glm::vec3> points = {{1, 0, 1}, {1, 0, 9}};
  const SplinePath path(points, false);
  EXPECT_FLOAT_EQ(path.Length(), 8);
  EXPECT_LT(glm::distance(path.PositionAt(2), glm::vec3(1, 0, 3)), 1e-4f);
  EXPECT_LT(glm::distance(path.TangentAt(6), glm::vec3(0, 0, 1)), 1e-4f);
  // Closed, it goes there and back, heading the right way at both turns.
  const SplinePath loop(points, true);
  EXPECT_NEAR(loop.Length(), 16, 1e-3f);
  EXPECT_LT(glm::distance(loop.PositionAt(12), glm::vec3(1, 0, 5)), 1e-3f);
  EXPECT_LT(glm::distance(loop.TangentAt(0), glm::vec3(0, 0, 1)), 1e-4f);
  EXPECT_LT(glm::distance(loop.TangentAt(8), glm::vec3(0, 0, -1)), 1e-4f);
}

TEST(SplinePath, RepeatedPointsCountOnce) {
  const std::vector<glm::vec3> points = {{0, 0, 0}, {0, 0, 0}, {4, 0, 0}, {4, 0, 0}, {4, 0, 3}, {0, 0, 0}};
  const SplinePath path(points, true);
  ASSERT_TRUE(path.Valid());
  EXPECT_NEAR(path.Length(), 12, 1.5f);  // the triangle's sides, rounded off
  for (float d = 0; d < path.Length(); d += 0.1f) EXPECT_TRUE(std::isfinite(path.TangentAt(d).x));
}

struct TooFewCase {
  const char* name;
  std::vector<glm::vec3> points;
  glm::vec3 position;
  const char* error;
};

class SplinePathTooFew : public testing::TestWithParam<TooFewCase> {};

TEST_P(SplinePathTooFew, IsInvalidWithAReasonAndStandsStill) {
  const TooFewCase& c = GetParam();
  for (const bool closed : {false, true}) {
    const SplinePath path(c.points, closed);
    EXPECT_FALSE(path.Valid());
    EXPECT_EQ(path.Error(), c.error);
    EXPECT_EQ(path.Length(), 0);
    EXPECT_EQ(path.PositionAt(3), c.position);
    EXPECT_EQ(path.TangentAt(3), glm::vec3(0, 0, 1));
  }
}

constexpr float kNotANumber = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    SplinePath, SplinePathTooFew,
    testing::Values(TooFewCase{"None", {}, {0, 0, 0}, "a path needs at least two distinct points, it has 0"},
                    TooFewCase{
                        "One", {{2, 0, 3}}, {2, 0, 3}, "a path needs at least two distinct points, it has 1"},
                    TooFewCase{"OneRepeated",
                               {{2, 0, 3}, {2, 0, 3}},
                               {2, 0, 3},
                               "a path needs at least two distinct points, it has 1"},
                    TooFewCase{"NotANumber",
                               {{0, 0, 0}, {1, kNotANumber, 0}, {2, 0, 0}},
                               {0, 0, 0},
                               "path point 1 is not a finite position"}),
    [](const auto& paramInfo) { return paramInfo.param.name; });

TEST(SplinePath, DefaultPathIsInvalid) {
  const SplinePath path;
  EXPECT_FALSE(path.Valid());
  EXPECT_FALSE(path.Error().empty());
  EXPECT_EQ(path.PositionAt(1), glm::vec3(0));
}

}  // namespace
}  // namespace platform
