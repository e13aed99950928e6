// Paths on the walkable grid: around obstacles with the agent's clearance, pulled taut, to the nearest
// reachable point when the goal cannot be reached, and checked against a plain shortest-path search on
// random fields.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <queue>
#include <random>
#include <utility>
#include <variant>
#include <vector>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/navigation/nav_grid.h"

namespace platform {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

float PathLength(const std::vector<glm::vec2>& points) {
  float length = 0.0f;
  for (std::size_t i = 1; i < points.size(); ++i) length += glm::distance(points[i - 1], points[i]);
  return length;
}

// Distance from p to the nearest footprint; the fixtures use unturned boxes and discs only.
float Clearance(glm::vec2 p, const std::vector<NavFootprint>& footprints) {
  float nearest = std::numeric_limits<float>::infinity();
  for (const NavFootprint& footprint : footprints) {
    if (const auto* box = std::get_if<NavBox>(&footprint)) {
      nearest =
          std::min(nearest, glm::length(glm::max(glm::abs(p - box->center) - box->halfSize, glm::vec2(0))));
    } else {
      const auto& disc = std::get<NavRound>(footprint);
      nearest = std::min(nearest, glm::distance(p, disc.a) - disc.radius);
    }
  }
  return nearest;
}

void ExpectClearOf(const std::vector<glm::vec2>& points, const std::vector<NavFootprint>& footprints,
                   float radius) {
  for (std::size_t i = 1; i < points.size(); ++i) {
    const int samples = static_cast<int>(glm::distance(points[i - 1], points[i]) / 0.05f) + 1;
    for (int s = 0; s <= samples; ++s) {
      const glm::vec2 p = glm::mix(points[i - 1], points[i], static_cast<float>(s) / samples);
      ASSERT_GE(Clearance(p, footprints), radius - 1e-3f) << "segment " << i << " at " << p.x << ", " << p.y;
    }
  }
}

// Every kept corner is needed: the corners either side of it cannot see each other.
void ExpectTaut(const NavGrid& grid, const std::vector<glm::vec2>& points) {
  for (std::size_t i = 1; i < points.size(); ++i) {
    EXPECT_TRUE(grid.HasLineOfSight(points[i - 1], points[i])) << "segment " << i;
  }
  for (std::size_t i = 1; i + 1 < points.size(); ++i) {
    EXPECT_FALSE(grid.HasLineOfSight(points[i - 1], points[i + 1])) << "corner " << i << " could be cut";
  }
}

struct Field {
  NavGridDef def;
  std::vector<NavFootprint> footprints;
};

NavGrid Build(const Field& field) {
  return NavGrid(field.def, field.footprints);
}

TEST(NavGrid, OpenGroundIsOneStraightLine) {
  NavGrid grid(NavGridDef{.min = {-10, -10}, .max = {10, 10}}, {});
  std::vector<glm::vec2> points;
  EXPECT_EQ(grid.FindPath({-9, -3}, {8.5f, 7}, points), NavPathStatus::kComplete);
  EXPECT_EQ(points, (std::vector<glm::vec2>{{-9, -3}, {8.5f, 7}}));
}

TEST(NavGrid, AgentGoesAroundAWallWithItsRadiusToSpare) {
  const Field field{.def = {.min = {-10, -10}, .max = {10, 10}, .cellSize = 0.25f, .agentRadius = 0.5f},
                    .footprints = {NavBox{.center = {0, 0}, .halfSize = {0.5f, 4}}}};
  NavGrid grid = Build(field);
  std::vector<glm::vec2> points;
  ASSERT_EQ(grid.FindPath({-6, 0}, {6, 0}, points), NavPathStatus::kComplete);
  EXPECT_EQ(points.front(), glm::vec2(-6, 0));
  EXPECT_EQ(points.back(), glm::vec2(6, 0));
  // Start, the two corners of the wall's end, goal: no steps along the cells.
  EXPECT_EQ(points.size(), 4u);
  ExpectClearOf(points, field.footprints, 0.5f);
  ExpectTaut(grid, points);
  // No longer than the taut line round the wall grown by radius, half a diagonal and one more cell.
  const float grown = 0.5f + 0.5f * std::sqrt(2.0f) * 0.25f + 0.25f;
  const glm::vec2 corner{0.5f + grown, 4 + grown};
  EXPECT_LE(PathLength(points),
            2 * glm::distance(glm::vec2(-6, 0), glm::vec2(-corner.x, corner.y)) + 2 * corner.x);
}

TEST(NavGrid, GoalInsideAnObstacleGoesToItsNearestReachablePoint) {
  const Field field{.def = {.min = {-10, -10}, .max = {10, 10}},
                    .footprints = {NavBox{.center = {0, 0}, .halfSize = {2, 2}}}};
  NavGrid grid = Build(field);
  std::vector<glm::vec2> points;
  const glm::vec2 goal{0.6f, 0.2f};
  ASSERT_EQ(grid.FindPath({-8, 0}, goal, points), NavPathStatus::kPartial);
  const glm::vec2 end = points.back();
  EXPECT_TRUE(grid.IsWalkable(end));
  // The right-hand face is the nearer one; the grown box reaches 0.5 + 0.18 beyond it.
  EXPECT_GT(end.x, 2.5f);
  EXPECT_LT(glm::distance(end, goal), 2.0f - 0.6f + 0.5f + 0.18f + 0.25f);
  ExpectClearOf(points, field.footprints, 0.5f);
  ExpectTaut(grid, points);
}

// A closed yard of four walls, centred on the origin.
std::vector<NavFootprint> WalledYard() {
  return {NavBox{.center = {0, 4}, .halfSize = {4.2f, 0.2f}},
          NavBox{.center = {0, -4}, .halfSize = {4.2f, 0.2f}},
          NavBox{.center = {4, 0}, .halfSize = {0.2f, 4.2f}},
          NavBox{.center = {-4, 0}, .halfSize = {0.2f, 4.2f}}};
}

struct CutOffCase {
  const char* name;
  glm::vec2 from;
  glm::vec2 to;
  bool endsInside;  // whether the path ends inside the yard
};

class NavGridCutOff : public testing::TestWithParam<CutOffCase> {};

TEST_P(NavGridCutOff, EndsAtTheClosestReachablePoint) {
  const CutOffCase& c = GetParam();
  const Field field{.def = {.min = {-12, -12}, .max = {12, 12}}, .footprints = WalledYard()};
  NavGrid grid = Build(field);
  std::vector<glm::vec2> points;
  ASSERT_EQ(grid.FindPath(c.from, c.to, points), NavPathStatus::kPartial);
  const glm::vec2 end = points.back();
  EXPECT_TRUE(grid.IsWalkable(end));
  EXPECT_EQ(std::max(std::abs(end.x), std::abs(end.y)) < 4, c.endsInside);
  // Just across the wall from the goal: wall half width, radius and half a diagonal, plus a cell.
  const float gap = 0.2f + 0.5f + 0.18f + 0.25f;
  const glm::vec2 across = c.to.x > 0 ? glm::vec2(4 + (c.endsInside ? -gap : gap), c.to.y)
                                      : glm::vec2(c.to.x, -4 + (c.endsInside ? gap : -gap));
  EXPECT_LT(glm::distance(end, across), 0.5f) << end.x << ", " << end.y;
  ExpectClearOf(points, field.footprints, 0.5f);
  ExpectTaut(grid, points);
}

INSTANTIATE_TEST_SUITE_P(NavGrid, NavGridCutOff,
                         testing::Values(CutOffCase{"GoalInsideYard", {-10, -9}, {3, 0.5f}, false},
                                         CutOffCase{"StartInsideYard", {1, 1}, {-1, -7}, true}),
                         [](const auto& paramInfo) { return paramInfo.param.name; });

TEST(NavGrid, StartInsideAnObstacleFirstLeadsOut) {
  const Field field{.def = {.min = {-10, -10}, .max = {10, 10}},
                    .footprints = {NavBox{.center = {0, 0}, .halfSize = {1, 1}}}};
  NavGrid grid = Build(field);
  std::vector<glm::vec2> points;
  ASSERT_EQ(grid.FindPath({0.9f, 0.1f}, {7, 0}, points), NavPathStatus::kComplete);
  ASSERT_GE(points.size(), 3u);
  EXPECT_EQ(points[0], glm::vec2(0.9f, 0.1f));
  EXPECT_TRUE(grid.IsWalkable(points[1]));
  EXPECT_LT(glm::distance(points[0], points[1]), 1.0f);  // out through the near face
  EXPECT_EQ(points.back(), glm::vec2(7, 0));
}

TEST(NavGrid, GoalOutsideTheGridEndsOnItsEdge) {
  NavGrid grid(NavGridDef{.min = {-10, -10}, .max = {10, 10}}, {});
  std::vector<glm::vec2> points;
  ASSERT_EQ(grid.FindPath({0, 0}, {30, 2}, points), NavPathStatus::kPartial);
  EXPECT_NEAR(points.back().x, 10, 0.26f);
  EXPECT_NEAR(points.back().y, 2, 0.01f);
}

TEST(NavGrid, TurnedBoxTurnsLikeATransform) {
  const NavBox box{.center = {1, 2}, .halfSize = {3, 0.1f}, .yawDegrees = 30};
  NavGrid grid(NavGridDef{.min = {-10, -10}, .max = {10, 10}, .agentRadius = 0},
               std::vector<NavFootprint>{box});
  const glm::vec3 axis = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)) * glm::vec3(1, 0, 0);
  const glm::vec2 along{axis.x, axis.z};
  const glm::vec2 mirrored{axis.x, -axis.z};
  EXPECT_FALSE(grid.IsWalkable(box.center + 2.5f * along));
  EXPECT_TRUE(grid.IsWalkable(box.center + 2.5f * mirrored));
}

TEST(NavGrid, CapsuleBlocksAlongItsSegment) {
  NavGrid grid(NavGridDef{.min = {-10, -10}, .max = {10, 10}, .agentRadius = 0.2f},
               std::vector<NavFootprint>{NavRound{.a = {-3, 0}, .b = {3, 0}, .radius = 0.3f}});
  EXPECT_FALSE(grid.IsWalkable({0, 0}));
  EXPECT_FALSE(grid.IsWalkable({3.5f, 0}));
  EXPECT_FALSE(grid.IsWalkable({-2, 0.6f}));
  EXPECT_TRUE(grid.IsWalkable({0, 1.2f}));
  EXPECT_TRUE(grid.IsWalkable({4.5f, 0}));
}

TEST(NavGrid, BadFootprintsBlockNothingAndAreCounted) {
  const std::vector<NavFootprint> footprints = {
      NavBox{.center = {0, 0}, .halfSize = {0, 2}},    NavBox{.center = {0, 0}, .halfSize = {-1, 2}},
      NavBox{.center = {kNaN, 0}, .halfSize = {1, 1}}, NavBox{.center = {0, 0}, .yawDegrees = kNaN},
      NavRound{.a = {0, 0}, .b = {0, 0}, .radius = 0}, NavRound{.a = {0, kNaN}, .b = {0, 0}, .radius = 1},
      NavRound{.a = {5, 5}, .b = {5, 5}, .radius = 1},  // the one good footprint
  };
  NavGrid grid(NavGridDef{.min = {-10, -10}, .max = {10, 10}}, footprints);
  EXPECT_EQ(grid.IgnoredFootprints(), 6);
  EXPECT_TRUE(grid.IsWalkable({0, 0}));
  EXPECT_FALSE(grid.IsWalkable({5, 5}));
}

struct BadDefCase {
  const char* name;
  NavGridDef def;
};

class NavGridBadDef : public testing::TestWithParam<BadDefCase> {};

TEST_P(NavGridBadDef, IsInvalidWithAReasonAndFindsNoPath) {
  NavGrid grid(GetParam().def, {});
  EXPECT_FALSE(grid.Valid());
  EXPECT_FALSE(grid.Error().empty());
  std::vector<glm::vec2> points{{1, 1}};
  EXPECT_EQ(grid.FindPath({0, 0}, {1, 1}, points), NavPathStatus::kNoPath);
  EXPECT_TRUE(points.empty());
  EXPECT_FALSE(grid.IsWalkable({0, 0}));
}

INSTANTIATE_TEST_SUITE_P(
    NavGrid, NavGridBadDef,
    testing::Values(BadDefCase{"NoArea", {.min = {0, 0}, .max = {0, 5}}},
                    BadDefCase{"Inverted", {.min = {5, 5}, .max = {-5, -5}}},
                    BadDefCase{"NaNBounds", {.min = {kNaN, 0}, .max = {5, 5}}},
                    BadDefCase{"ZeroCell", {.min = {0, 0}, .max = {5, 5}, .cellSize = 0}},
                    BadDefCase{"NegativeRadius", {.min = {0, 0}, .max = {5, 5}, .agentRadius = -1}},
                    BadDefCase{"TooFine", {.min = {-1000, -1000}, .max = {1000, 1000}, .cellSize = 0.01f}}),
    [](const auto& paramInfo) { return paramInfo.param.name; });

TEST(NavGrid, BadQueriesAndAFullyBlockedGridGiveNoPath) {
  NavGrid open(NavGridDef{.min = {-5, -5}, .max = {5, 5}}, {});
  NavGrid full(NavGridDef{.min = {-5, -5}, .max = {5, 5}},
               std::vector<NavFootprint>{NavBox{.center = {0, 0}, .halfSize = {6, 6}}});
  std::vector<glm::vec2> points;
  EXPECT_EQ(open.FindPath({kNaN, 0}, {1, 1}, points), NavPathStatus::kNoPath);
  EXPECT_EQ(open.FindPath({0, 0}, {1, std::numeric_limits<float>::infinity()}, points),
            NavPathStatus::kNoPath);
  EXPECT_EQ(full.FindPath({0, 0}, {1, 1}, points), NavPathStatus::kNoPath);
  EXPECT_TRUE(points.empty());
}

TEST(NavGrid, StandingAtTheClosestPointGivesJustTheStart) {
  NavGrid grid(NavGridDef{.min = {-5, -5}, .max = {5, 5}, .agentRadius = 0.3f},
               std::vector<NavFootprint>{NavBox{.center = {0, 0}, .halfSize = {1, 1}}});
  std::vector<glm::vec2> points;
  ASSERT_EQ(grid.FindPath({-3, 0}, {-1, 0}, points), NavPathStatus::kPartial);
  const glm::vec2 closest = points.back();
  ASSERT_EQ(grid.FindPath(closest, {-1, 0}, points), NavPathStatus::kPartial);
  EXPECT_EQ(points, std::vector<glm::vec2>{closest});
}

// Shortest distances from one cell over cell centres with the grid's own moves, by plain Dijkstra;
// infinity where the cell cannot be reached.
std::vector<float> GridDistances(const NavGrid& grid, const NavGridDef& def, int start) {
  const int w = grid.Width(), h = grid.Height();
  std::vector<bool> walkable(w * h);
  for (int cell = 0; cell < w * h; ++cell) {
    walkable[cell] = grid.IsWalkable(def.min + (glm::vec2(cell % w, cell / w) + 0.5f) * grid.CellSize());
  }
  const auto free = [&](int x, int z) { return x >= 0 && z >= 0 && x < w && z < h && walkable[z * w + x]; };
  std::vector<float> distance(w * h, std::numeric_limits<float>::infinity());
  using Entry = std::pair<float, int>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
  distance[start] = 0;
  open.push({0.0f, start});
  while (!open.empty()) {
    const auto [d, cell] = open.top();
    open.pop();
    if (d > distance[cell]) continue;
    const int x = cell % w, z = cell / w;
    for (int dz = -1; dz <= 1; ++dz) {
      for (int dx = -1; dx <= 1; ++dx) {
        if ((dx == 0 && dz == 0) || !free(x + dx, z + dz)) continue;
        if (dx != 0 && dz != 0 && (!free(x + dx, z) || !free(x, z + dz))) continue;
        const float next = d + (dx != 0 && dz != 0 ? std::sqrt(2.0f) : 1.0f) * grid.CellSize();
        const int n = (z + dz) * w + x + dx;
        if (next < distance[n]) {
          distance[n] = next;
          open.push({next, n});
        }
      }
    }
  }
  return distance;
}

TEST(NavGrid, RandomFieldsMatchAPlainShortestPathSearch) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> coordinate(-9.5f, 9.5f);
  std::uniform_real_distribution<float> size(0.2f, 1.8f);
  int complete = 0, partial = 0;
  for (int trial = 0; trial < 40; ++trial) {
    Field field{.def = {.min = {-10, -10}, .max = {10, 10}, .cellSize = 0.5f, .agentRadius = 0.25f},
                .footprints = {}};
    for (int i = 0; i < 14; ++i) {
      const glm::vec2 disc{coordinate(random), coordinate(random)};
      field.footprints.push_back(NavRound{.a = disc, .b = disc, .radius = size(random)});
      const glm::vec2 box{coordinate(random), coordinate(random)};
      field.footprints.push_back(NavBox{.center = box, .halfSize = {size(random), 0.3f * size(random)}});
    }
    NavGrid grid = Build(field);
    const int w = grid.Width();
    const auto center = [&](int cell) {
      return field.def.min + (glm::vec2(cell % w, cell / w) + 0.5f) * grid.CellSize();
    };
    const auto cellOf = [&](glm::vec2 p) {
      const glm::ivec2 c = glm::floor((p - field.def.min) / grid.CellSize());
      return c.y * w + c.x;
    };
    std::uniform_int_distribution<int> cells(0, w * grid.Height() - 1);
    std::vector<glm::vec2> points;
    for (int query = 0; query < 20; ++query) {
      int start = cells(random), goal = cells(random);
      while (!grid.IsWalkable(center(start))) start = cells(random);
      while (!grid.IsWalkable(center(goal))) goal = cells(random);
      const std::vector<float> distance = GridDistances(grid, field.def, start);
      const NavPathStatus status = grid.FindPath(center(start), center(goal), points);
      SCOPED_TRACE(testing::Message() << "trial " << trial << " query " << query);
      ExpectTaut(grid, points);
      ExpectClearOf(points, field.footprints, 0.25f);
      if (std::isfinite(distance[goal])) {
        ++complete;
        ASSERT_EQ(status, NavPathStatus::kComplete);
        EXPECT_EQ(points.back(), center(goal));
        EXPECT_LE(PathLength(points), distance[goal] + 1e-3f);
      } else {
        ++partial;
        ASSERT_EQ(status, NavPathStatus::kPartial);
        EXPECT_TRUE(std::isfinite(distance[cellOf(points.back())]));
        const float reached = glm::distance(points.back(), center(goal));
        for (int cell = 0; cell < static_cast<int>(distance.size()); ++cell) {
          if (std::isfinite(distance[cell])) {
            ASSERT_LE(reached, glm::distance(center(cell), center(goal)) + 1e-4f);
          }
        }
      }
    }
  }
  // The fields must exercise both outcomes to mean anything.
  EXPECT_GT(complete, 600) << partial;
  EXPECT_GT(partial, 30) << complete;
}

TEST(NavGrid, RepeatedQueriesGiveTheSamePath) {
  const Field field{.def = {.min = {-10, -10}, .max = {10, 10}},
                    .footprints = {NavBox{.center = {0, 0}, .halfSize = {0.5f, 4}},
                                   NavRound{.a = {4, 4}, .b = {4, 4}, .radius = 1.5f}}};
  NavGrid grid = Build(field);
  std::vector<glm::vec2> first, other, again;
  grid.FindPath({-6, 1}, {7, 5}, first);
  grid.FindPath({6, -6}, {-6, 6}, other);
  grid.FindPath({-6, 1}, {7, 5}, again);
  EXPECT_EQ(first, again);
}

}  // namespace
}  // namespace platform
