// Paths far beyond any site: the table stays small however long the path, points beyond the
// limits make no path, and the scene check refuses them before anything plays.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/navigation/spline_path.h"
#include "platform/scene_file/component_registry.h"
#include "platform/scene_file/scene_file.h"

namespace {

using glm::vec3;
using platform::SplinePath;

TEST(PathLimits, TheLongestPathKeepsItsTableWithinTheBound) {
  // Back and forth along the x axis, each leg near the coordinate limit, to nearly the longest path.
  std::vector<vec3> points;
  const float leg = 1.9f * SplinePath::kMaxCoordinate;
  for (int i = 0; leg * static_cast<float>(i) < SplinePath::kMaxLength; ++i)
    points.push_back({i % 2 == 0 ? -0.95f * SplinePath::kMaxCoordinate : 0.95f * SplinePath::kMaxCoordinate,
                      0.0f, static_cast<float>(i)});
  const SplinePath path(points, false);
  ASSERT_TRUE(path.Valid()) << path.Error();
  EXPECT_LE(path.SampleCount(), static_cast<std::size_t>(SplinePath::kMaxSamples) + 10 * points.size());
  EXPECT_GT(path.Length(), 0.9f * leg * static_cast<float>(points.size() - 1));
  // Still a path: its ends are where its points are.
  EXPECT_NEAR(path.PositionAt(0.0f).x, points.front().x, 1.0f);
  EXPECT_NEAR(path.PositionAt(path.Length()).x, points.back().x, 1.0f);
}

TEST(PathLimits, AShortPathKeepsItsFineSpacing) {
  const std::vector<vec3> points = {{0, 0, 0}, {20, 0, 0}};
  const SplinePath path(points, false);
  ASSERT_TRUE(path.Valid());
  EXPECT_GE(path.SampleCount(), 200u) << "a sample every 0.1 m along a 20 m road";
}

struct Beyond {
  const char* name;
  std::vector<vec3> points;
  bool closed;
  const char* error;
};

class PathBeyondTheLimits : public testing::TestWithParam<Beyond> {};

TEST_P(PathBeyondTheLimits, MakesNoPathAndSaysWhy) {
  const SplinePath path(GetParam().points, GetParam().closed);
  EXPECT_FALSE(path.Valid());
  EXPECT_EQ(path.Error(), GetParam().error);
  EXPECT_EQ(SplinePath::LimitProblem(GetParam().points, GetParam().closed), GetParam().error);
  EXPECT_EQ(path.Length(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Points, PathBeyondTheLimits,
    testing::Values(
        Beyond{"FarPoint",
               {{0, 0, 0}, {18500000, 0, 0}},
               false,
               "path point 1 at (18500000, 0, 0) is farther than 100000 from the origin on an axis"},
        Beyond{"FarBelow",
               {{0, -200000, 0}, {1, 0, 0}},
               false,
               "path point 0 at (0, -200000, 0) is farther than 100000 from the origin on an axis"},
        Beyond{"LargestFloat",
               {{0, 0, 0}, {0, 0, 3.4e38f}},
               true,
               "path point 1 at (0, 0, 3.4e+38) is farther than 100000 from the origin on an axis"},
        Beyond{"TooLongThroughThePoints",
               {{-99000, 0, 0}, {99000, 0, 0}, {-99000, 0, 0}, {99000, 0, 0}, {-99000, 0, 0}, {99000, 0, 0}},
               true,
               "the path through its points is 1188000 long, more than 1000000"}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

struct SceneCase {
  const char* name;
  std::string objects;
  std::vector<std::string> faults;
};

class PathSceneCheck : public testing::TestWithParam<SceneCase> {
 protected:
  PathSceneCheck() { platform::RegisterEngineComponents(registry); }
  platform::ComponentRegistry registry;
};

TEST_P(PathSceneCheck, RefusesPathsBeyondTheLimitsWithTheirPlace) {
  const platform::SceneCheck check = platform::CheckSceneText(
      "road.json", "{\"objects\": [\n" + GetParam().objects + "\n]}", {registry, nullptr});
  std::vector<std::string> lines;
  for (const auto& fault : check.faults) lines.push_back(fault.ToString());
  EXPECT_THAT(lines, testing::ElementsAreArray(GetParam().faults));
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, PathSceneCheck,
    testing::Values(
        SceneCase{
            "WithinTheLimits",
            R"({"name": "Road", "position": [90000, 0, 0], "children": [{"name": "P0"}, {"name": "P1", "position": [5, 0, 0]}]},
{"name": "Car", "components": [{"type": "PathFollower", "points": ["Road/P0", "Road/P1"]}]})",
            {}},
        SceneCase{
            "PointBeyondInTheWorld",
            R"({"name": "Road", "position": [90000, 0, 0], "children": [{"name": "P0"}, {"name": "P1", "position": [20000, 0, 0]}]},
{"name": "Car", "components": [{"type": "PathFollower", "points": ["Road/P0", "Road/P1"]}]})",
            {"road.json:3: Car: PathFollower: path point 1 at (110000, 0, 0) is farther than 100000 from "
             "the origin on an axis"}},
        SceneCase{"PositionsTooLong",
                  R"({"name": "Car", "components": [{"type": "PathFollower", "closed": false,
  "positions": [[-99000, 0, 0], [99000, 0, 0], [-99000, 0, 0], [99000, 0, 0], [-99000, 0, 0], [99000, 0, 0], [0, 0, 0]]}]})",
                  {"road.json:2: Car: PathFollower: the path through its points is 1089000 long, more than "
                   "1000000"}}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

}  // namespace
