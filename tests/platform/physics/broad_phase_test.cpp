// The broad phase against a plain all-pairs check, through adds, moves, removals and odd bounds.
#include "platform/physics/broad_phase.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

namespace platform {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

struct Reference {
  Aabb bounds;
  bool moving;
};

// The answer the grid must give, by brute force over the same proxies.
class AllPairs {
 public:
  std::map<ProxyId, Reference> proxies;

  std::vector<ProxyPair> Pairs() const {
    std::vector<ProxyPair> pairs;
    for (auto a = proxies.begin(); a != proxies.end(); ++a) {
      for (auto b = std::next(a); b != proxies.end(); ++b) {
        if ((a->second.moving || b->second.moving) && a->second.bounds.Overlaps(b->second.bounds)) {
          pairs.push_back({a->first, b->first});
        }
      }
    }
    return pairs;
  }

  std::vector<ProxyId> Query(const Aabb& bounds) const {
    std::vector<ProxyId> hits;
    for (const auto& [id, proxy] : proxies) {
      if (proxy.bounds.Overlaps(bounds)) hits.push_back(id);
    }
    return hits;
  }
};

// Where a ray enters a box, or nothing if it starts inside or misses: the exact test for the walk.
std::optional<float> EntryDistance(const Aabb& box, const glm::vec3& origin, const glm::vec3& direction,
                                   float maxDistance) {
  if (box.IsEmpty()) return std::nullopt;
  float enter = -kInf;
  float exit = kInf;
  for (int i = 0; i < 3; ++i) {
    if (direction[i] == 0.0f) {
      if (origin[i] < box.min[i] || origin[i] > box.max[i]) return std::nullopt;
      continue;
    }
    float near = (box.min[i] - origin[i]) / direction[i];
    float far = (box.max[i] - origin[i]) / direction[i];
    if (near > far) std::swap(near, far);
    enter = std::max(enter, near);
    exit = std::min(exit, far);
  }
  if (enter > exit || enter < 0.0f || enter > maxDistance) return std::nullopt;
  return enter;
}

// The proxy whose bounds the ray enters first within `maxDistance`, the lower id on a tie: the plain
// answer a walk must match.
std::optional<ProxyRayHit> NearestEntry(const AllPairs& reference, const glm::vec3& origin,
                                        const glm::vec3& direction, float maxDistance) {
  std::optional<ProxyRayHit> nearest;
  for (const auto& [id, proxy] : reference.proxies) {
    const std::optional<float> d = EntryDistance(proxy.bounds, origin, direction, maxDistance);
    if (d && (!nearest || *d < nearest->distance)) nearest = ProxyRayHit{id, *d};
  }
  return nearest;
}

class Dice {
 public:
  explicit Dice(std::uint32_t seed) : engine_(seed) {}
  float Between(float low, float high) {
    return low + (high - low) * static_cast<float>(engine_() >> 8) * (1.0f / 16777216.0f);
  }
  bool OneIn(std::uint32_t n) { return engine_() % n == 0; }
  Aabb Box(float range) {
    // Mostly small boxes, some spanning many cells, some too large for the grid, a few empty.
    if (OneIn(50)) return EmptyAabb();
    const glm::vec3 center{Between(-range, range), Between(-2, 2), Between(-range, range)};
    const float size = OneIn(20) ? Between(10, 60) : Between(0.1f, 3);
    const glm::vec3 half{size * Between(0.2f, 1), Between(0.1f, 1.5f), size * Between(0.2f, 1)};
    return {center - half, center + half};
  }

 private:
  std::mt19937 engine_;
};

TEST(BroadPhase, PairsQueriesAndRaysMatchAllPairsThroughChanges) {
  Dice dice(11);
  BroadPhase grid(2.0f);
  AllPairs reference;
  std::vector<ProxyPair> pairs;
  std::vector<ProxyId> hits;
  for (int i = 0; i < 400; ++i) {
    const Aabb box = dice.Box(40);
    const bool moving = dice.OneIn(4);
    reference.proxies[grid.Add(box, moving)] = {box, moving};
  }
  for (int round = 0; round < 30; ++round) {
    grid.FindPairs(pairs);
    ASSERT_EQ(pairs, reference.Pairs()) << "round " << round;

    for (int q = 0; q < 20; ++q) {
      const Aabb box = dice.Box(40);
      grid.Query(box, hits);
      ASSERT_EQ(hits, reference.Query(box)) << "round " << round;

      const glm::vec3 origin{dice.Between(-50, 50), dice.Between(-3, 3), dice.Between(-50, 50)};
      const glm::vec3 direction =
          glm::normalize(glm::vec3{dice.Between(-1, 1), dice.Between(-0.2f, 0.2f), dice.Between(-1, 1)});
      const float maxDistance = dice.OneIn(3) ? kInf : dice.Between(1, 60);
      const auto test = [&](ProxyId id) {
        return EntryDistance(grid.Bounds(id), origin, direction, maxDistance).value_or(BroadPhase::kMissed);
      };
      const std::optional<ProxyRayHit> expected = NearestEntry(reference, origin, direction, maxDistance);
      const std::optional<ProxyRayHit> found = grid.RayCast(origin, direction, maxDistance, test);
      ASSERT_EQ(found.has_value(), expected.has_value()) << "round " << round;
      if (found) {
        EXPECT_EQ(found->proxy, expected->proxy) << "round " << round;
        EXPECT_EQ(found->distance, expected->distance) << "round " << round;
      }
    }

    // Move most moving proxies a little and a few far, flip some, remove and add some.
    for (auto it = reference.proxies.begin(); it != reference.proxies.end();) {
      auto& [id, proxy] = *it;
      if (dice.OneIn(25)) {
        grid.Remove(id);
        it = reference.proxies.erase(it);
        continue;
      }
      if (proxy.moving && !proxy.bounds.IsEmpty()) {
        const glm::vec3 step =
            dice.OneIn(10)
                ? glm::vec3(dice.Between(-30, 30), 0, dice.Between(-30, 30))
                : glm::vec3(dice.Between(-0.5f, 0.5f), dice.Between(-0.1f, 0.1f), dice.Between(-0.5f, 0.5f));
        proxy.bounds = {proxy.bounds.min + step, proxy.bounds.max + step};
        grid.Move(id, proxy.bounds);
      } else if (dice.OneIn(30)) {
        proxy.bounds = dice.Box(40);
        grid.Move(id, proxy.bounds);
      }
      if (dice.OneIn(40)) {
        proxy.moving = !proxy.moving;
        grid.SetMoving(id, proxy.moving);
      }
      ++it;
    }
    for (int k = 0; k < 15; ++k) {
      const Aabb box = dice.Box(40);
      const bool moving = dice.OneIn(4);
      reference.proxies[grid.Add(box, moving)] = {box, moving};
    }
    ASSERT_EQ(grid.Size(), reference.proxies.size());
  }
}

// Far more proxies in a few cells than a cell keeps inline: filing, moving and removing them in
// every order keeps pairs, queries and rays as the plain check finds them.
TEST(BroadPhase, CrowdedCellsMatchAllPairsAsProxiesComeAndGo) {
  Dice dice(5);
  BroadPhase grid(4.0f);
  AllPairs reference;
  std::vector<ProxyPair> pairs;
  std::vector<ProxyId> hits;
  const auto smallBox = [&] {
    const glm::vec3 center{dice.Between(-3, 3), dice.Between(-1, 1), dice.Between(-3, 3)};
    const glm::vec3 half{dice.Between(0.1f, 1), dice.Between(0.1f, 1), dice.Between(0.1f, 1)};
    return Aabb{center - half, center + half};
  };
  for (int round = 0; round < 200; ++round) {
    if (reference.proxies.size() < 12 || !dice.OneIn(3)) {
      const Aabb box = smallBox();
      const bool moving = dice.OneIn(3);
      reference.proxies[grid.Add(box, moving)] = {box, moving};
    }
    if (dice.OneIn(2)) {
      auto it = reference.proxies.begin();
      std::advance(it,
                   static_cast<long>(dice.Between(0, 0.999f) * static_cast<float>(reference.proxies.size())));
      if (dice.OneIn(2)) {
        grid.Remove(it->first);
        reference.proxies.erase(it);
      } else {
        it->second.bounds = smallBox();
        grid.Move(it->first, it->second.bounds);
      }
    }
    grid.FindPairs(pairs);
    ASSERT_EQ(pairs, reference.Pairs()) << "round " << round;
    const Aabb box = smallBox();
    grid.Query(box, hits);
    ASSERT_EQ(hits, reference.Query(box)) << "round " << round;

    const glm::vec3 origin{dice.Between(-8, 8), dice.Between(-1, 1), dice.Between(-8, 8)};
    const glm::vec3 direction =
        glm::normalize(-origin + glm::vec3(dice.Between(-2, 2), 0, dice.Between(-2, 2)));
    const std::optional<ProxyRayHit> expected = NearestEntry(reference, origin, direction, kInf);
    const std::optional<ProxyRayHit> found = grid.RayCast(origin, direction, kInf, [&](ProxyId id) {
      return EntryDistance(grid.Bounds(id), origin, direction, kInf).value_or(BroadPhase::kMissed);
    });
    ASSERT_EQ(found.has_value(), expected.has_value()) << "round " << round;
    if (found) {
      EXPECT_EQ(found->distance, expected->distance) << "round " << round;
    }
  }
}

// One walk through two grids asks about each proxy at most once, and about every proxy of either
// grid that lies as near as the nearest, so that the caller can choose among equally near ones.
TEST(BroadPhase, OneWalkThroughTwoGridsAsksAboutEveryProxyAsNearAsTheNearest) {
  Dice dice(23);
  std::array<BroadPhase, 2> grids{BroadPhase(2.0f), BroadPhase(2.0f)};
  std::array<AllPairs, 2> references;
  for (int i = 0; i < 300; ++i) {
    const std::size_t g = dice.OneIn(3) ? 0 : 1;
    // Boxes on a lattice, so that rays along it meet several faces at exactly one distance.
    const glm::vec3 corner{std::floor(dice.Between(-20, 20)), 0, std::floor(dice.Between(-20, 20))};
    const Aabb box = dice.OneIn(2) ? Aabb{corner, corner + glm::vec3(1)} : dice.Box(20);
    references[g].proxies[grids[g].Add(box, false)] = {box, false};
  }
  for (int q = 0; q < 300; ++q) {
    const bool alongLattice = dice.OneIn(2);
    const glm::vec3 origin =
        alongLattice ? glm::vec3(-30, 0.5f, std::floor(dice.Between(-20, 20)) + 0.5f)
                     : glm::vec3(dice.Between(-25, 25), dice.Between(-2, 2), dice.Between(-25, 25));
    const glm::vec3 direction =
        alongLattice
            ? glm::vec3(1, 0, 0)
            : glm::normalize(glm::vec3{dice.Between(-1, 1), dice.Between(-0.2f, 0.2f), dice.Between(-1, 1)});
    const float maxDistance = dice.OneIn(3) ? kInf : dice.Between(1, 40);
    std::optional<float> nearest;
    for (const AllPairs& reference : references) {
      const std::optional<ProxyRayHit> hit = NearestEntry(reference, origin, direction, maxDistance);
      if (hit && (!nearest || hit->distance < *nearest)) nearest = hit->distance;
    }
    std::map<std::pair<std::size_t, ProxyId>, int> asked;
    std::optional<float> found;
    BroadPhase::RayCast(std::array<BroadPhase*, 2>{&grids[0], &grids[1]}, origin, direction, maxDistance,
                        [&](std::size_t g, ProxyId id) {
                          ++asked[{g, id}];
                          const std::optional<float> d =
                              EntryDistance(grids[g].Bounds(id), origin, direction, maxDistance);
                          if (d && (!found || *d < *found)) found = d;
                          return d.value_or(BroadPhase::kMissed);
                        });
    ASSERT_EQ(found, nearest) << "ray " << q;
    for (const auto& [key, count] : asked) EXPECT_EQ(count, 1) << "ray " << q;
    for (std::size_t g = 0; g < 2 && nearest; ++g) {
      for (const auto& [id, proxy] : references[g].proxies) {
        if (EntryDistance(proxy.bounds, origin, direction, maxDistance) == nearest) {
          EXPECT_TRUE(asked.contains({g, id})) << "ray " << q << ": grid " << g << " proxy " << id;
        }
      }
    }
  }
}

TEST(BroadPhase, StillProxiesNeverPairWithEachOther) {
  BroadPhase grid;
  const ProxyId wall = grid.Add({{0, 0, 0}, {4, 4, 1}}, false);
  const ProxyId zone = grid.Add({{1, 0, 0}, {3, 1, 3}}, false);
  std::vector<ProxyPair> pairs;
  grid.FindPairs(pairs);
  EXPECT_TRUE(pairs.empty());

  grid.SetMoving(zone, true);
  grid.FindPairs(pairs);
  EXPECT_EQ(pairs, (std::vector<ProxyPair>{{wall, zone}}));
}

TEST(BroadPhase, RemovedIdsAreReusedAndTheirOldBoundsForgotten) {
  BroadPhase grid;
  const ProxyId body = grid.Add({{0, 0, 0}, {1, 1, 1}}, true);
  const ProxyId gone = grid.Add({{0.5f, 0, 0}, {1.5f, 1, 1}}, false);
  grid.Remove(gone);
  const ProxyId far = grid.Add({{100, 0, 0}, {101, 1, 1}}, false);
  EXPECT_EQ(far, gone);
  std::vector<ProxyPair> pairs;
  grid.FindPairs(pairs);
  EXPECT_TRUE(pairs.empty());
  std::vector<ProxyId> hits;
  grid.Query({{0, 0, 0}, {2, 2, 2}}, hits);
  EXPECT_EQ(hits, (std::vector<ProxyId>{body}));
}

// Rays that never cross a cell border on some axis, or on any: the walk still ends, and finds
// what lies ahead or around the origin.
TEST(BroadPhase, RaysParallelToAxesOrStandingStillEnd) {
  BroadPhase grid;
  const ProxyId ahead = grid.Add({{30, 0, 0}, {31, 1, 1}}, false);
  const ProxyId around = grid.Add({{-1, -1, -1}, {1, 1, 1}}, false);
  const auto entry = [&](const glm::vec3& origin, const glm::vec3& direction) {
    return [&grid, origin, direction](ProxyId id) {
      return EntryDistance(grid.Bounds(id), origin, direction, kInf).value_or(BroadPhase::kMissed);
    };
  };
  const glm::vec3 origin{0.5f, 0.5f, 0.5f};
  for (const glm::vec3 direction : {glm::vec3(1, 0, 0), glm::vec3(1, 1e-38f, -1e-39f),
                                    glm::vec3(1, 1e-31f, 0), glm::vec3(1, 0, 1e-29f)}) {
    const glm::vec3 from = origin + glm::vec3(2, 0, 0);
    const std::optional<ProxyRayHit> hit = grid.RayCast(from, direction, kInf, entry(from, direction));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->proxy, ahead);
  }
  for (const glm::vec3 still : {glm::vec3(0), glm::vec3(1e-35f, 0, 0)}) {
    for (const float maxDistance : {10.0f, kInf}) {
      const std::optional<ProxyRayHit> hit = grid.RayCast(
          origin, still, maxDistance, [&](ProxyId id) { return id == around ? 0.0f : BroadPhase::kMissed; });
      ASSERT_TRUE(hit);
      EXPECT_EQ(hit->proxy, around);
    }
  }
}

TEST(BroadPhase, HugeAndInfiniteBoundsStillPairAndNaNRaysFindNothing) {
  BroadPhase grid;
  const ProxyId everywhere = grid.Add({glm::vec3(-kInf), glm::vec3(kInf)}, false);
  const ProxyId faraway = grid.Add({glm::vec3(1e30f), glm::vec3(2e30f)}, false);
  const ProxyId body = grid.Add({{0, 0, 0}, {1, 1, 1}}, true);
  std::vector<ProxyPair> pairs;
  grid.FindPairs(pairs);
  EXPECT_EQ(pairs, (std::vector<ProxyPair>{{everywhere, body}}));

  grid.Move(body, {glm::vec3(1.5e30f), glm::vec3(1.6e30f)});
  grid.FindPairs(pairs);
  EXPECT_EQ(pairs, (std::vector<ProxyPair>{{everywhere, body}, {faraway, body}}));

  const float nan = std::numeric_limits<float>::quiet_NaN();
  int asked = 0;
  const auto test = [&](ProxyId) {
    ++asked;
    return 0.0f;
  };
  EXPECT_FALSE(grid.RayCast({nan, 0, 0}, {1, 0, 0}, 10, test));
  EXPECT_FALSE(grid.RayCast({0, 0, 0}, {nan, 0, 0}, 10, test));
  EXPECT_EQ(asked, 0);
}

}  // namespace
}  // namespace platform
