// Broad phase: finds which colliders' bounds touch, so exact tests run only on near pairs.
//
// A hashed uniform grid. Each proxy is filed in the cells its bounds cover and re-filed only when
// its bounds cross a cell border, so still colliders cost nothing per step. Static proxies never
// pair with each other: pair finding walks the cells of the moving proxies alone, and the cost of a
// step grows with the number of colliders, not with its square. Proxies too large for the grid are
// kept on a side list and checked against every query. Results come out sorted by proxy id, so
// they never depend on the layout of the hash table. A cell holds its first few proxies itself:
// a ray, which runs between unrelated work and finds the grid out of cache, waits for one line
// per cell rather than for a chain of them.
#pragma once

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <compare>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include <glm/common.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/aabb.h"

namespace platform {

using ProxyId = std::uint32_t;

struct ProxyPair {
  ProxyId first = 0;  // first < second
  ProxyId second = 0;
  auto operator<=>(const ProxyPair&) const = default;
};

struct ProxyRayHit {
  ProxyId proxy = 0;
  float distance = 0.0f;
};

class BroadPhase {
 public:
  // The cell width should be about the size of a typical collider; cells are twice as tall.
  explicit BroadPhase(float cellSize = 4.0f);

  // Ids of removed proxies are reused. Empty bounds are allowed: such a proxy touches nothing.
  ProxyId Add(const Aabb& bounds, bool moving);
  void Move(ProxyId id, const Aabb& bounds);
  void SetMoving(ProxyId id, bool moving);
  void Remove(ProxyId id);

  const Aabb& Bounds(ProxyId id) const { return bounds_[id]; }
  bool IsMoving(ProxyId id) const { return moving_[id] != 0; }
  std::size_t Size() const { return proxies_.size() - freeIds_.size(); }

  // Every pair of touching bounds with at least one moving side, ascending.
  void FindPairs(std::vector<ProxyPair>& pairs);

  // Every proxy whose bounds touch `bounds`, ascending.
  void Query(const Aabb& bounds, std::vector<ProxyId>& hits);

  // Asks the memory system for what a Query of `bounds` will read first: the cell slots when
  // `depth` is 0, the first entries and their bounds when it is 1 (the slots should be in cache
  // by then). Calls ahead of the queries of a batch hide the wait for memory on large scenes.
  void Prefetch(const Aabb& bounds, int depth) const;
  // Whether the cell table is too large to stay in a core's cache, so that prefetching pays.
  bool OutgrowsCache() const { return slots_.size() * sizeof(Cell) > kCachedTableBytes; }

  // What a ray's hit test answers for a shape that the ray misses: no distance of a hit.
  static constexpr float kMissed = -1.0f;
  // Walks the cells along the ray from near to far and asks `hitDistance` (float(ProxyId)) about
  // each proxy filed there whose bounds the ray meets within `maxDistance` and no farther than the
  // nearest hit so far (once per proxy; the bounds are taken a little larger, so rounding never
  // turns a grazed shape away). It answers with the distance of the exact hit, or kMissed; the
  // walk stops as soon as no nearer hit can follow. Equal distances go to the lower id.
  template <typename HitTest>
  std::optional<ProxyRayHit> RayCast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                     HitTest&& hitDistance);

  // The same walk through several grids of one cell size at once: each cell is looked up in every
  // grid before the walk goes on, so one walk serves them all and their lookups of a cell wait for
  // memory together. `hitDistance` (float(std::size_t grid, ProxyId)) keeps whichever hit it
  // prefers among equally near ones; the walk only needs the distances, and asks about every
  // proxy that could be as near as the nearest. The test is compiled into the walk and answers
  // with a plain number: a ray allocates nothing and makes no call per candidate that it turns
  // away. Inlined whole, so that its nearest hit never goes through memory either.
  template <std::size_t N, typename HitTest>
  [[gnu::always_inline]] static inline void RayCast(const std::array<BroadPhase*, N>& grids,
                                                    const glm::vec3& origin, const glm::vec3& direction,
                                                    float maxDistance, HitTest&& hitDistance);

 private:
  using CellKey = std::uint64_t;
  static constexpr std::size_t kCachedTableBytes = 256 * 1024;
  enum class Filing : std::uint8_t { None, Cells, Oversized };

  struct CellRange {
    glm::ivec3 min{0};
    glm::ivec3 max{-1};
    bool operator==(const CellRange&) const = default;
  };

  // What pair finding reads of every near proxy lives in arrays of its own (bounds, moving,
  // visit marks), small enough to stay in cache; the rest is here.
  struct Proxy {
    CellRange cells;
    Filing filing = Filing::None;
    bool alive = false;
    std::uint32_t listIndex = 0;       // place in movingIds_ while moving
    std::uint32_t oversizedIndex = 0;  // place in oversizedIds_ while oversized
  };

  static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

  // Proxies past a cell's inline ones, in a list of pooled entries.
  struct Entry {
    ProxyId proxy;
    std::uint32_t next;
  };

  // A slot of the cell table. Few colliders share a cell on a site: four inline, in half a line.
  static constexpr std::uint32_t kInlineProxies = 4;
  struct Cell {
    CellKey key;
    std::uint32_t count;  // proxies filed here, inline and spilled
    std::uint32_t spill;  // first entry of those past the inline ones
    std::array<ProxyId, kInlineProxies> first;
  };
  static constexpr Cell kEmptyCell{std::numeric_limits<CellKey>::max(), 0, kNone, {}};
  // How much larger than its bounds a proxy is taken when a ray is tried against them, relative to
  // the size of the coordinates: far more than the rounding of any exact shape test, so that a
  // shape that such a test finds grazed or just reached is never turned away here.
  static constexpr float kRaySlack = 1e-4f;

  // A ray's slabs, made once for the ray, and its place in the walk through the cells.
  struct RayWalk {
    glm::vec3 origin;
    glm::vec3 inverse;  // of the direction; 0 on an axis the ray runs parallel to
    float originScale;
    float exit;        // how far the walk goes: the ray's reach, clipped to the filed cells
    CellRange region;  // the filed cells of all the grids walked
    glm::ivec3 cell;
    glm::ivec3 step;
    glm::vec3 nextCrossing;
    glm::vec3 crossingInterval;

    // Whether the ray meets the box, a little enlarged, no farther than `reach`.
    bool Meets(const Aabb& box, float reach) const;
  };

  // Sets up the ray's slabs; false when it is not a number or its reach is negative.
  static bool StartRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RayWalk& walk);
  // Finds the first cell of the walk's region along the ray; false when it meets none within its
  // reach.
  bool EnterCells(const glm::vec3& direction, RayWalk& walk) const;
  // The cell of the walk in this grid, if anything is filed there.
  const Cell* CellOnWalk(const RayWalk& walk) const;
  // Steps to the next cell along the ray; false when no hit nearer than the nearest found (when
  // `found`) can lie beyond.
  bool NextCell(RayWalk& walk, bool found, float nearestDistance) const;

  CellRange RangeOf(const Aabb& bounds) const;
  void File(ProxyId id);
  void Unfile(ProxyId id);
  void Link(CellKey key, ProxyId id);
  void Unlink(CellKey key, ProxyId id);
  const Cell* FindCell(CellKey key) const;
  std::uint32_t FindSlot(CellKey key) const;
  void EraseSlot(std::uint32_t hole);
  void GrowTable();
  std::uint32_t NextVisitMark();
  // Calls visit(proxy) for each proxy filed in the cell.
  template <typename Visit>
  void ForEachInCell(const Cell& cell, Visit&& visit) const;
  // Calls visit(proxy) once for each proxy filed in the range or oversized, in no set order.
  template <typename Visit>
  void ForEachNear(const CellRange& range, std::uint32_t mark, Visit&& visit);

  glm::vec3 cellSize_;
  glm::vec3 inverseCellSize_;
  glm::vec3 gridOrigin_;
  std::vector<Proxy> proxies_;
  std::vector<Aabb> bounds_;
  std::vector<std::uint8_t> moving_;
  std::vector<std::uint32_t> visitMarks_;
  std::vector<ProxyId> freeIds_;
  std::vector<ProxyId> movingIds_;
  std::vector<ProxyId> oversizedIds_;
  std::vector<Entry> entries_;
  std::uint32_t freeEntry_;
  std::vector<Cell> slots_;
  std::uint32_t usedSlots_ = 0;
  // Every cell that ever held a proxy lies inside; rays walk no further.
  CellRange occupied_;
  std::uint32_t visitMark_ = 0;
};

inline bool BroadPhase::RayWalk::Meets(const Aabb& box, float reach) const {
  const auto largest = [](const glm::vec3& v) {
    return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
  };
  const float slack = kRaySlack * (1.0f + originScale + std::max(largest(box.min), largest(box.max)));
  float enter = 0.0f;
  float far = reach;
  for (int i = 0; i < 3; ++i) {
    const float low = box.min[i] - slack;
    const float high = box.max[i] + slack;
    if (inverse[i] == 0.0f) {
      if (origin[i] < low || origin[i] > high) return false;
      continue;
    }
    float nearSide = (low - origin[i]) * inverse[i];
    float farSide = (high - origin[i]) * inverse[i];
    if (nearSide > farSide) std::swap(nearSide, farSide);
    enter = std::max(enter, nearSide);
    far = std::min(far, farSide);
  }
  return enter <= far;
}

template <typename Visit>
void BroadPhase::ForEachInCell(const Cell& cell, Visit&& visit) const {
  const std::uint32_t inlined = std::min(cell.count, kInlineProxies);
  for (std::uint32_t i = 0; i < inlined; ++i) visit(cell.first[i]);
  for (std::uint32_t entry = cell.spill; entry != kNone; entry = entries_[entry].next)
    visit(entries_[entry].proxy);
}

template <typename HitTest>
std::optional<ProxyRayHit> BroadPhase::RayCast(const glm::vec3& origin, const glm::vec3& direction,
                                               float maxDistance, HitTest&& hitDistance) {
  std::optional<ProxyRayHit> nearest;
  const auto test = [&](std::size_t, ProxyId id) {
    const float distance = hitDistance(id);
    if (distance != kMissed &&
        (!nearest || distance < nearest->distance || (distance == nearest->distance && id < nearest->proxy)))
      nearest = ProxyRayHit{id, distance};
    return distance;
  };
  RayCast(std::array<BroadPhase*, 1>{this}, origin, direction, maxDistance, test);
  return nearest;
}

template <std::size_t N, typename HitTest>
void BroadPhase::RayCast(const std::array<BroadPhase*, N>& grids, const glm::vec3& origin,
                         const glm::vec3& direction, float maxDistance, HitTest&& hitDistance) {
  static_assert(N > 0);
  RayWalk walk;
  if (!StartRay(origin, direction, maxDistance, walk)) return;
  // The nearest hit so far, in plain values that stay in registers.
  bool found = false;
  float nearestDistance = maxDistance;
  std::array<std::uint32_t, N> marks;
  for (std::size_t g = 0; g < N; ++g) marks[g] = grids[g]->NextVisitMark();
  // Spelt the GNU way: on a lambda, [[gnu::always_inline]] would name its type and go unheeded.
  const auto consider = [&](std::size_t g, ProxyId id) __attribute__((always_inline)) {
    BroadPhase& grid = *grids[g];
    // A shape lies within its bounds: one that the ray misses, or meets only beyond the nearest
    // hit so far, cannot be hit nearer. Bounds met again in a later cell are met as before.
    if (!walk.Meets(grid.bounds_[id], nearestDistance)) return;
    if (grid.visitMarks_[id] == marks[g]) return;
    grid.visitMarks_[id] = marks[g];
    const float distance = hitDistance(g, id);
    if (distance == kMissed) return;
    if (!found || distance < nearestDistance) {
      found = true;
      nearestDistance = distance;
    }
  };
  walk.region = CellRange{};
  for (std::size_t g = 0; g < N; ++g) {
    const BroadPhase& grid = *grids[g];
    assert(grid.cellSize_ == grids[0]->cellSize_);
    for (const ProxyId id : grid.oversizedIds_) consider(g, id);
    if (grid.occupied_.min.x > grid.occupied_.max.x) continue;
    walk.region = walk.region.min.x > walk.region.max.x
                      ? grid.occupied_
                      : CellRange{glm::min(walk.region.min, grid.occupied_.min),
                                  glm::max(walk.region.max, grid.occupied_.max)};
  }
  if (!grids[0]->EnterCells(direction, walk)) return;
  do {
    for (std::size_t g = 0; g < N; ++g) {
      if (const Cell* cell = grids[g]->CellOnWalk(walk))
        grids[g]->ForEachInCell(*cell, [&](ProxyId id) { consider(g, id); });
    }
  } while (grids[0]->NextCell(walk, found, nearestDistance));
}

}  // namespace platform
