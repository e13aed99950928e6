// Path queries on a site-like yard, our walkable grid against a Recast navigation mesh queried with
// Detour, on the same obstacles, the same agent and the same start and goal pairs.
//
//   cmake --preset release && cmake --build --preset release --target bench_nav
//   build/release/bench/bench_nav --benchmark_repetitions=12 --benchmark_report_aggregates_only=true
//       --benchmark_enable_random_interleaving=true      (all on one line)
//
// (Interleaved repetitions keep a busy machine from favouring whichever side runs in a quiet moment.)
//
// Each benchmark iteration answers one query (nearest position, search, straightened path), cycling
// through 512 pairs: with around:0 any pairs, with around:1 only pairs that cannot see each other.
// Counters give the mean points and metres per path. Build times are reported too, since a scene
// builds its grid at load.
#include <benchmark/benchmark.h>

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <random>
#include <stdexcept>
#include <variant>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/navigation/nav_grid.h"

namespace {

using platform::NavBox;
using platform::NavFootprint;
using platform::NavRound;

constexpr float kHalfYard = 30.0f;
constexpr float kCellSize = 0.25f;
constexpr float kAgentRadius = 0.5f;
constexpr float kAgentHeight = 2.0f;
constexpr int kPairs = 512;

// A 60 m yard behind a fence: office and warehouse, the refiner, oil pumps, petrol pumps with their
// kerb, the inner edge of the road loop, a tank, crates and a pipe rack.
std::vector<NavFootprint> SiteLayout() {
  return {
      NavBox{.center = {0, 29.8f}, .halfSize = {30, 0.2f}},
      NavBox{.center = {0, -29.8f}, .halfSize = {30, 0.2f}},
      NavBox{.center = {29.8f, 0}, .halfSize = {0.2f, 30}},
      NavBox{.center = {-29.8f, 0}, .halfSize = {0.2f, 30}},
      NavBox{.center = {-20, 20}, .halfSize = {6, 4}},
      NavBox{.center = {18, 20}, .halfSize = {7, 5}, .yawDegrees = 15},
      NavBox{.center = {0, 5}, .halfSize = {4, 4}, .yawDegrees = 30},
      NavRound{.a = {-18, -5}, .b = {-18, -5}, .radius = 1.2f},
      NavRound{.a = {-12, -10}, .b = {-12, -10}, .radius = 1.2f},
      NavRound{.a = {-20, -15}, .b = {-20, -15}, .radius = 1.2f},
      NavRound{.a = {-8, -18}, .b = {-8, -18}, .radius = 1.2f},
      NavBox{.center = {12, -8}, .halfSize = {1.5f, 0.75f}},
      NavBox{.center = {16, -8}, .halfSize = {1.5f, 0.75f}},
      NavBox{.center = {20, -8}, .halfSize = {1.5f, 0.75f}},
      NavRound{.a = {10, -14}, .b = {22, -14}, .radius = 0.4f},
      NavBox{.center = {5, -24}, .halfSize = {15, 0.3f}},
      NavBox{.center = {25, -10}, .halfSize = {0.3f, 10}},
      NavBox{.center = {-5, 18}, .halfSize = {1.5f, 1.5f}, .yawDegrees = 45},
      NavRound{.a = {5, 22}, .b = {5, 22}, .radius = 2.5f},
      NavRound{.a = {-25, 5}, .b = {-12, 8}, .radius = 0.5f},
  };
}

platform::NavGridDef GridDef() {
  return {.min = glm::vec2(-kHalfYard),
          .max = glm::vec2(kHalfYard),
          .cellSize = kCellSize,
          .agentRadius = kAgentRadius};
}

// The same footprint as a convex outline for Recast (round ends as polygons around them), in world
// (x, y, z) triples.
std::vector<float> Outline(const NavFootprint& footprint) {
  std::vector<float> xyz;
  const auto add = [&](glm::vec2 p) { xyz.insert(xyz.end(), {p.x, 0.0f, p.y}); };
  if (const auto* box = std::get_if<NavBox>(&footprint)) {
    const float yaw = glm::radians(box->yawDegrees);
    const glm::vec2 x = box->halfSize.x * glm::vec2(std::cos(yaw), -std::sin(yaw));
    const glm::vec2 z = box->halfSize.y * glm::vec2(std::sin(yaw), std::cos(yaw));
    for (const glm::vec2 corner : {-x - z, x - z, x + z, -x + z}) add(box->center + corner);
    return xyz;
  }
  const auto& round = std::get<NavRound>(footprint);
  constexpr int kSides = 24;
  constexpr float kPi = std::numbers::pi_v<float>;
  const float reach = round.radius / std::cos(kPi / kSides);  // sides outside the circle, not across it
  const auto around = [&](glm::vec2 center, float angle) {
    add(center + reach * glm::vec2(std::cos(angle), std::sin(angle)));
  };
  if (round.a == round.b) {
    for (int i = 0; i < kSides; ++i) around(round.a, 2 * kPi * static_cast<float>(i) / kSides);
    return xyz;
  }
  // Half a circle round each end, joined by the capsule's straight sides.
  const glm::vec2 along = glm::normalize(round.b - round.a);
  const float heading = std::atan2(along.y, along.x);
  for (int i = 0; i <= kSides / 2; ++i)
    around(round.b, heading - kPi / 2 + 2 * kPi * static_cast<float>(i) / kSides);
  for (int i = 0; i <= kSides / 2; ++i)
    around(round.a, heading + kPi / 2 + 2 * kPi * static_cast<float>(i) / kSides);
  return xyz;
}

template <class T, void (*Free)(T*)>
struct Freer {
  void operator()(T* p) const { Free(p); }
};
template <class T, void (*Free)(T*)>
using Owned = std::unique_ptr<T, Freer<T, Free>>;

void Check(bool ok, const char* step) {
  if (!ok) throw std::runtime_error(step);
}

// Recast's usual pipeline over the yard's ground, with the footprints cut out before the walkable
// area is eroded by the agent's radius, so the mesh keeps the same clearance as the grid.
struct DetourPeer {
  Owned<dtNavMesh, dtFreeNavMesh> mesh{dtAllocNavMesh()};
  Owned<dtNavMeshQuery, dtFreeNavMeshQuery> query{dtAllocNavMeshQuery()};
  dtQueryFilter filter;

  explicit DetourPeer(const std::vector<NavFootprint>& footprints) {
    rcContext context(false);
    rcConfig config{};
    config.cs = kCellSize;
    config.ch = 0.1f;
    config.walkableSlopeAngle = 45.0f;
    config.walkableHeight = static_cast<int>(std::ceil(kAgentHeight / config.ch));
    config.walkableClimb = static_cast<int>(std::floor(0.4f / config.ch));
    config.walkableRadius = static_cast<int>(std::ceil(kAgentRadius / config.cs));
    config.maxEdgeLen = static_cast<int>(12.0f / config.cs);
    config.maxSimplificationError = 1.3f;
    config.minRegionArea = 8 * 8;
    config.mergeRegionArea = 20 * 20;
    config.maxVertsPerPoly = 6;
    config.detailSampleDist = 6.0f * config.cs;
    config.detailSampleMaxError = config.ch;
    const float bmin[3] = {-kHalfYard, -1.0f, -kHalfYard};
    const float bmax[3] = {kHalfYard, 3.0f, kHalfYard};
    rcVcopy(config.bmin, bmin);
    rcVcopy(config.bmax, bmax);
    rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);

    Owned<rcHeightfield, rcFreeHeightField> solid{rcAllocHeightfield()};
    Check(rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin, config.bmax,
                              config.cs, config.ch),
          "heightfield");
    const float ground[] = {-kHalfYard, 0, -kHalfYard, -kHalfYard, 0, kHalfYard,
                            kHalfYard,  0, kHalfYard,  kHalfYard,  0, -kHalfYard};
    const int triangles[] = {0, 1, 2, 0, 2, 3};
    const unsigned char areas[] = {RC_WALKABLE_AREA, RC_WALKABLE_AREA};
    Check(rcRasterizeTriangles(&context, ground, 4, triangles, areas, 2, *solid, config.walkableClimb),
          "rasterise");
    rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
    rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);

    Owned<rcCompactHeightfield, rcFreeCompactHeightfield> compact{rcAllocCompactHeightfield()};
    Check(rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *solid, *compact),
          "compact");
    for (const NavFootprint& footprint : footprints) {
      const std::vector<float> outline = Outline(footprint);
      rcMarkConvexPolyArea(&context, outline.data(), static_cast<int>(outline.size() / 3), -1.0f, 3.0f,
                           RC_NULL_AREA, *compact);
    }
    Check(rcErodeWalkableArea(&context, config.walkableRadius, *compact), "erode");
    Check(rcBuildDistanceField(&context, *compact), "distance field");
    Check(rcBuildRegions(&context, *compact, 0, config.minRegionArea, config.mergeRegionArea), "regions");
    Owned<rcContourSet, rcFreeContourSet> contours{rcAllocContourSet()};
    Check(rcBuildContours(&context, *compact, config.maxSimplificationError, config.maxEdgeLen, *contours),
          "contours");
    Owned<rcPolyMesh, rcFreePolyMesh> polys{rcAllocPolyMesh()};
    Check(rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *polys), "polygons");
    Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> detail{rcAllocPolyMeshDetail()};
    Check(rcBuildPolyMeshDetail(&context, *polys, *compact, config.detailSampleDist,
                                config.detailSampleMaxError, *detail),
          "detail");
    for (int i = 0; i < polys->npolys; ++i) polys->flags[i] = 1;

    dtNavMeshCreateParams params{};
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    params.walkableHeight = kAgentHeight;
    params.walkableRadius = kAgentRadius;
    params.walkableClimb = 0.4f;
    rcVcopy(params.bmin, polys->bmin);
    rcVcopy(params.bmax, polys->bmax);
    params.cs = config.cs;
    params.ch = config.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    Check(dtCreateNavMeshData(&params, &data, &size), "mesh data");
    // The mesh takes the data over and frees it with itself.
    Check(dtStatusSucceed(mesh->init(data, size, DT_TILE_FREE_DATA)), "mesh");
    Check(dtStatusSucceed(query->init(mesh.get(), 2048)), "query");
    polygons = polys->npolys;
  }

  // Nearest polygons, corridor, straightened path; the number of points.
  int FindPath(glm::vec2 from, glm::vec2 to) {
    const float start[3] = {from.x, 0, from.y};
    const float end[3] = {to.x, 0, to.y};
    const float extents[3] = {2, 4, 2};
    dtPolyRef startRef = 0, endRef = 0;
    float startPoint[3], endPoint[3];
    query->findNearestPoly(start, extents, &filter, &startRef, startPoint);
    query->findNearestPoly(end, extents, &filter, &endRef, endPoint);
    int corridorSize = 0;
    query->findPath(startRef, endRef, startPoint, endPoint, &filter, corridor, &corridorSize, kMaxCorridor);
    int count = 0;
    query->findStraightPath(startPoint, endPoint, corridor, corridorSize, straight, nullptr, nullptr, &count,
                            kMaxStraight);
    return count;
  }

  float PathLength(int count) const {
    float length = 0;
    for (int i = 1; i < count; ++i) length += rcVdist(&straight[3 * (i - 1)], &straight[3 * i]);
    return length;
  }

  // Whether the point lies on the mesh, not merely near it.
  bool OnMesh(glm::vec2 p) {
    const float point[3] = {p.x, 0, p.y};
    const float extents[3] = {0.1f, 4, 0.1f};
    dtPolyRef ref = 0;
    float nearest[3];
    query->findNearestPoly(point, extents, &filter, &ref, nearest);
    return ref != 0 && std::hypot(nearest[0] - p.x, nearest[2] - p.y) < 1e-3f;
  }

  static constexpr int kMaxCorridor = 256;
  static constexpr int kMaxStraight = 64;
  dtPolyRef corridor[kMaxCorridor];
  float straight[3 * kMaxStraight];
  int polygons = 0;
};

struct Pair {
  glm::vec2 from;
  glm::vec2 to;
};

struct Yard {
  std::vector<NavFootprint> footprints = SiteLayout();
  platform::NavGrid grid{GridDef(), footprints};
  DetourPeer detour{footprints};
  std::vector<Pair> all;
  std::vector<Pair> around;  // the pairs that cannot see each other

  // Pairs of points that both sides find walkable and join with a complete path.
  Yard() {
    std::mt19937 random(42);
    std::uniform_real_distribution<float> coordinate(-kHalfYard + 1, kHalfYard - 1);
    const auto pick = [&] {
      for (;;) {
        const glm::vec2 p{coordinate(random), coordinate(random)};
        if (grid.IsWalkable(p) && detour.OnMesh(p)) return p;
      }
    };
    std::vector<glm::vec2> points;
    while (all.size() < kPairs || around.size() < kPairs) {
      const Pair pair{pick(), pick()};
      if (grid.FindPath(pair.from, pair.to, points) != platform::NavPathStatus::kComplete) continue;
      const int count = detour.FindPath(pair.from, pair.to);
      if (count == 0 || std::hypot(detour.straight[3 * count - 3] - pair.to.x,
                                   detour.straight[3 * count - 1] - pair.to.y) > 1e-3f) {
        continue;
      }
      if (all.size() < kPairs) all.push_back(pair);
      if (!grid.HasLineOfSight(pair.from, pair.to) && around.size() < kPairs) around.push_back(pair);
    }
  }
};

Yard& TheYard() {
  static Yard yard;
  return yard;
}

const std::vector<Pair>& PairsOf(const benchmark::State& state) {
  return state.range(0) == 0 ? TheYard().all : TheYard().around;
}

void BM_GridPath(benchmark::State& state) {
  Yard& yard = TheYard();
  const std::vector<Pair>& pairs = PairsOf(state);
  std::vector<glm::vec2> points;
  std::size_t i = 0;
  double corners = 0, length = 0;
  for (auto _ : state) {
    const Pair& pair = pairs[i++ % pairs.size()];
    benchmark::DoNotOptimize(yard.grid.FindPath(pair.from, pair.to, points));
    corners += static_cast<double>(points.size());
    for (std::size_t k = 1; k < points.size(); ++k) length += glm::distance(points[k - 1], points[k]);
  }
  state.counters["points"] = benchmark::Counter(corners, benchmark::Counter::kAvgIterations);
  state.counters["metres"] = benchmark::Counter(length, benchmark::Counter::kAvgIterations);
}

void BM_DetourPath(benchmark::State& state) {
  Yard& yard = TheYard();
  const std::vector<Pair>& pairs = PairsOf(state);
  std::size_t i = 0;
  double corners = 0, length = 0;
  for (auto _ : state) {
    const Pair& pair = pairs[i++ % pairs.size()];
    const int count = yard.detour.FindPath(pair.from, pair.to);
    benchmark::DoNotOptimize(count);
    corners += count;
    length += yard.detour.PathLength(count);
  }
  state.counters["points"] = benchmark::Counter(corners, benchmark::Counter::kAvgIterations);
  state.counters["metres"] = benchmark::Counter(length, benchmark::Counter::kAvgIterations);
  state.counters["polygons"] = yard.detour.polygons;
}

void BM_GridBuild(benchmark::State& state) {
  const std::vector<NavFootprint> footprints = SiteLayout();
  for (auto _ : state) {
    platform::NavGrid grid(GridDef(), footprints);
    benchmark::DoNotOptimize(grid.Width());
  }
}

void BM_RecastBuild(benchmark::State& state) {
  const std::vector<NavFootprint> footprints = SiteLayout();
  for (auto _ : state) {
    DetourPeer peer(footprints);
    benchmark::DoNotOptimize(peer.polygons);
  }
}

// Side by side, pair set by pair set, so the ratio compares runs on the same machine moments apart.
BENCHMARK(BM_GridPath)->ArgName("around")->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DetourPath)->ArgName("around")->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GridPath)->ArgName("around")->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DetourPath)->ArgName("around")->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GridBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecastBuild)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
