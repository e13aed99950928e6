// The hashed grid behind the broad phase. Cells live in an open-addressing table (linear probing,
// backward-shift erase) keyed by packed cell coordinates; each cell keeps its first proxies itself
// and heads a singly linked list of entries in one pooled array for the rest, so filing and
// re-filing allocate nothing once the pools have grown.
#include "platform/physics/broad_phase.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include <glm/common.hpp>
#include <glm/vector_relational.hpp>

#include "platform/core/finite.h"

namespace platform {
namespace {

// Cell coordinates are packed 21 bits to an axis; farther cells clamp to the border ones.
constexpr int kCellBits = 21;
constexpr int kCellLimit = (1 << (kCellBits - 1)) - 1;
// Proxies covering more cells than this go on the side list instead.
constexpr std::int64_t kMaxCellsPerProxy = 64;
constexpr std::uint32_t kInitialSlots = 1024;

std::uint64_t PackCell(int x, int y, int z) {
  const auto field = [](int v) { return static_cast<std::uint64_t>(v + kCellLimit + 1); };
  return field(x) | (field(y) << kCellBits) | (field(z) << (2 * kCellBits));
}

std::uint64_t Mix(std::uint64_t key) {
  constexpr std::uint64_t kMix = 0xD6E8FEB86659FD93ull;
  key = (key ^ (key >> 32)) * kMix;
  key = (key ^ (key >> 32)) * kMix;
  return key ^ (key >> 32);
}

// Cells in blocks of 4 by 4 across the ground share a run of 16 slots, so the few cells of one
// query, and the queries of neighbouring bodies, touch few cache lines; the blocks are spread
// over the table by a mixing hash.
std::uint32_t HomeSlot(std::uint64_t key, std::uint32_t mask) {
  constexpr std::uint64_t kLowX = 3;
  constexpr std::uint64_t kLowZ = 3ull << (2 * kCellBits);
  const std::uint64_t within = (key & kLowX) | ((key & kLowZ) >> (2 * kCellBits - 2));
  return static_cast<std::uint32_t>((Mix(key & ~(kLowX | kLowZ)) << 4) | within) & mask;
}

int CellCoordinate(float position, float origin, float inverseCellSize) {
  constexpr auto kLimit = static_cast<float>(kCellLimit);
  const float cell = std::clamp((position - origin) * inverseCellSize, -kLimit, kLimit);
  // floor, without a call into the maths library on plain x86-64
  const auto truncated = static_cast<int>(cell);
  return cell < static_cast<float>(truncated) ? truncated - 1 : truncated;
}

// A site is flat: cells twice as tall as wide, with the ground in the middle of a layer, keep
// whatever stands on the ground in one layer of cells.
glm::vec3 CellShape(float width) {
  return {width, 2.0f * width, width};
}

// Direction components this small move a ray less than any slack over any distance on a site: the
// ray runs parallel to that axis.
constexpr float kParallel = 1e-30f;

float LargestMagnitude(const glm::vec3& v) {
  return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

std::int64_t CellCount(const glm::ivec3& min, const glm::ivec3& max) {
  std::int64_t count = 1;
  for (int i = 0; i < 3; ++i) count *= static_cast<std::int64_t>(max[i]) - min[i] + 1;
  return count;
}

}  // namespace

BroadPhase::BroadPhase(float cellSize)
    : cellSize_(CellShape(cellSize > 0.0f && std::isfinite(cellSize) ? cellSize : 4.0f)),
      inverseCellSize_(1.0f / cellSize_),
      gridOrigin_(0.0f, -0.5f * cellSize_.y, 0.0f),
      freeEntry_(kNone),
      slots_(kInitialSlots, kEmptyCell) {}

ProxyId BroadPhase::Add(const Aabb& bounds, bool moving) {
  ProxyId id;
  if (freeIds_.empty()) {
    id = static_cast<ProxyId>(proxies_.size());
    proxies_.emplace_back();
    bounds_.emplace_back();
    moving_.push_back(0);
    visitMarks_.push_back(0);
  } else {
    id = freeIds_.back();
    freeIds_.pop_back();
  }
  Proxy& proxy = proxies_[id];
  bounds_[id] = bounds;
  proxy.filing = Filing::None;
  proxy.alive = true;
  SetMoving(id, moving);
  if (!bounds.IsEmpty()) File(id);
  return id;
}

void BroadPhase::Move(ProxyId id, const Aabb& bounds) {
  Proxy& proxy = proxies_[id];
  assert(proxy.alive);
  bounds_[id] = bounds;
  if (bounds.IsEmpty()) {
    Unfile(id);
    return;
  }
  const CellRange range = RangeOf(bounds);
  if (proxy.filing != Filing::None && range == proxy.cells) return;
  Unfile(id);
  File(id);
}

void BroadPhase::SetMoving(ProxyId id, bool moving) {
  Proxy& proxy = proxies_[id];
  if (IsMoving(id) == moving) return;
  moving_[id] = moving ? 1 : 0;
  if (moving) {
    proxy.listIndex = static_cast<std::uint32_t>(movingIds_.size());
    movingIds_.push_back(id);
  } else {
    const ProxyId last = movingIds_.back();
    movingIds_[proxy.listIndex] = last;
    proxies_[last].listIndex = proxy.listIndex;
    movingIds_.pop_back();
  }
}

void BroadPhase::Remove(ProxyId id) {
  assert(proxies_[id].alive);
  Unfile(id);
  SetMoving(id, false);
  proxies_[id].alive = false;
  freeIds_.push_back(id);
}

void BroadPhase::FindPairs(std::vector<ProxyPair>& pairs) {
  pairs.clear();
  for (const ProxyId id : movingIds_) {
    const Proxy& proxy = proxies_[id];
    if (proxy.filing == Filing::None) continue;
    const std::uint32_t mark = NextVisitMark();
    visitMarks_[id] = mark;
    const Aabb& bounds = bounds_[id];
    const auto consider = [&](ProxyId other) {
      // A pair of moving proxies is reported from its lower side only.
      if (moving_[other] && other < id) return;
      if (!bounds.Overlaps(bounds_[other])) return;
      pairs.push_back(other < id ? ProxyPair{other, id} : ProxyPair{id, other});
    };
    if (proxy.filing == Filing::Oversized) {
      for (ProxyId other = 0; other < proxies_.size(); ++other) {
        if (other != id && proxies_[other].filing != Filing::None) consider(other);
      }
    } else {
      ForEachNear(proxy.cells, mark, consider);
    }
  }
  std::sort(pairs.begin(), pairs.end());
}

void BroadPhase::Query(const Aabb& bounds, std::vector<ProxyId>& hits) {
  hits.clear();
  if (bounds.IsEmpty()) return;
  const CellRange range = RangeOf(bounds);
  const auto consider = [&](ProxyId id) {
    if (bounds.Overlaps(bounds_[id])) hits.push_back(id);
  };
  if (CellCount(range.min, range.max) >
      std::max(kMaxCellsPerProxy, static_cast<std::int64_t>(proxies_.size()))) {
    for (ProxyId id = 0; id < proxies_.size(); ++id) {
      if (proxies_[id].filing != Filing::None) consider(id);
    }
  } else {
    ForEachNear(range, NextVisitMark(), consider);
  }
  std::sort(hits.begin(), hits.end());
}

void BroadPhase::Prefetch(const Aabb& bounds, int depth) const {
  if (bounds.IsEmpty()) return;
  const CellRange range = RangeOf(bounds);
  if (CellCount(range.min, range.max) > 4) return;  // not worth it beyond a small query
  for (int z = range.min.z; z <= range.max.z; ++z) {
    for (int y = range.min.y; y <= range.max.y; ++y) {
      for (int x = range.min.x; x <= range.max.x; ++x) {
        const CellKey key = PackCell(x, y, z);
        if (depth == 0) {
          __builtin_prefetch(&slots_[HomeSlot(key, static_cast<std::uint32_t>(slots_.size() - 1))]);
          continue;
        }
        const Cell* cell = FindCell(key);
        if (!cell) continue;
        __builtin_prefetch(&bounds_[cell->first[0]]);
        if (cell->count > 1) __builtin_prefetch(&bounds_[cell->first[1]]);
      }
    }
  }
}

bool BroadPhase::StartRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                          RayWalk& walk) {
  if (!IsFinite(origin) || !IsFinite(direction) || !(maxDistance >= 0.0f)) return false;
  walk.origin = origin;
  walk.originScale = LargestMagnitude(origin);
  walk.exit = maxDistance;
  for (int i = 0; i < 3; ++i)
    walk.inverse[i] = std::abs(direction[i]) > kParallel ? 1.0f / direction[i] : 0.0f;
  return true;
}

bool BroadPhase::EnterCells(const glm::vec3& direction, RayWalk& walk) const {
  const CellRange& region = walk.region;
  if (region.min.x > region.max.x) return false;
  const glm::vec3& origin = walk.origin;
  // Clip the ray to the region that holds filed cells. A ray from inside it (every ray of a
  // game on the site) needs no clipping: the walk stops where it leaves the region.
  const glm::vec3 regionMin = gridOrigin_ + glm::vec3(region.min) * cellSize_;
  const glm::vec3 regionMax = gridOrigin_ + glm::vec3(region.max + 1) * cellSize_;
  const bool fromInside =
      glm::all(glm::greaterThanEqual(origin, regionMin)) && glm::all(glm::lessThanEqual(origin, regionMax));
  float enter = 0.0f;
  for (int i = 0; i < 3 && !fromInside; ++i) {
    if (direction[i] == 0.0f) {
      if (origin[i] < regionMin[i] || origin[i] > regionMax[i]) return false;
      continue;
    }
    float nearSide = (regionMin[i] - origin[i]) / direction[i];
    float farSide = (regionMax[i] - origin[i]) / direction[i];
    if (nearSide > farSide) std::swap(nearSide, farSide);
    enter = std::max(enter, nearSide);
    walk.exit = std::min(walk.exit, farSide);
  }
  if (enter > walk.exit) return false;

  // The walk visits the cells in the order the ray crosses them.
  const glm::vec3 start = origin + enter * direction;
  for (int i = 0; i < 3; ++i) {
    walk.cell[i] = std::clamp(CellCoordinate(start[i], gridOrigin_[i], inverseCellSize_[i]), region.min[i],
                              region.max[i]);
    walk.step[i] = walk.inverse[i] > 0.0f ? 1 : (walk.inverse[i] < 0.0f ? -1 : 0);
    if (walk.step[i] == 0) {
      walk.nextCrossing[i] = std::numeric_limits<float>::infinity();
      walk.crossingInterval[i] = 0.0f;
    } else {
      const float border =
          gridOrigin_[i] + static_cast<float>(walk.cell[i] + (walk.step[i] > 0 ? 1 : 0)) * cellSize_[i];
      walk.nextCrossing[i] = (border - origin[i]) * walk.inverse[i];
      walk.crossingInterval[i] = cellSize_[i] * std::abs(walk.inverse[i]);
    }
  }
  return true;
}

const BroadPhase::Cell* BroadPhase::CellOnWalk(const RayWalk& walk) const {
  // The walk's region may be larger than this grid's: no need to look where nothing was filed.
  if (glm::any(glm::lessThan(walk.cell, occupied_.min)) ||
      glm::any(glm::greaterThan(walk.cell, occupied_.max)))
    return nullptr;
  return FindCell(PackCell(walk.cell.x, walk.cell.y, walk.cell.z));
}

bool BroadPhase::NextCell(RayWalk& walk, bool found, float nearestDistance) const {
  const glm::vec3& crossing = walk.nextCrossing;
  const int axis =
      crossing.x <= crossing.y ? (crossing.x <= crossing.z ? 0 : 2) : (crossing.y <= crossing.z ? 1 : 2);
  if (!std::isfinite(crossing[axis])) return false;  // it never leaves this cell
  // Crossings are summed and rounded: the walk goes on while the true one may lie nearer, by
  // as much as the crossing's rounding allows.
  const float slack = kRaySlack * ((1.0f + walk.originScale) * std::abs(walk.inverse[axis]) + crossing[axis]);
  const float cellExit = crossing[axis] - slack;
  if ((found && nearestDistance < cellExit) || cellExit > walk.exit) return false;
  walk.cell[axis] += walk.step[axis];
  if (walk.cell[axis] < walk.region.min[axis] || walk.cell[axis] > walk.region.max[axis]) return false;
  walk.nextCrossing[axis] += walk.crossingInterval[axis];
  return true;
}

BroadPhase::CellRange BroadPhase::RangeOf(const Aabb& bounds) const {
  CellRange range;
  for (int i = 0; i < 3; ++i) {
    range.min[i] = CellCoordinate(bounds.min[i], gridOrigin_[i], inverseCellSize_[i]);
    range.max[i] = CellCoordinate(bounds.max[i], gridOrigin_[i], inverseCellSize_[i]);
  }
  return range;
}

void BroadPhase::File(ProxyId id) {
  Proxy& proxy = proxies_[id];
  proxy.cells = RangeOf(bounds_[id]);
  if (CellCount(proxy.cells.min, proxy.cells.max) > kMaxCellsPerProxy) {
    proxy.filing = Filing::Oversized;
    proxy.oversizedIndex = static_cast<std::uint32_t>(oversizedIds_.size());
    oversizedIds_.push_back(id);
    return;
  }
  proxy.filing = Filing::Cells;
  const CellRange range = proxy.cells;
  for (int z = range.min.z; z <= range.max.z; ++z) {
    for (int y = range.min.y; y <= range.max.y; ++y) {
      for (int x = range.min.x; x <= range.max.x; ++x) Link(PackCell(x, y, z), id);
    }
  }
  if (occupied_.min.x > occupied_.max.x) {
    occupied_ = range;
  } else {
    occupied_ = {glm::min(occupied_.min, range.min), glm::max(occupied_.max, range.max)};
  }
}

void BroadPhase::Unfile(ProxyId id) {
  Proxy& proxy = proxies_[id];
  if (proxy.filing == Filing::Oversized) {
    const ProxyId last = oversizedIds_.back();
    oversizedIds_[proxy.oversizedIndex] = last;
    proxies_[last].oversizedIndex = proxy.oversizedIndex;
    oversizedIds_.pop_back();
  } else if (proxy.filing == Filing::Cells) {
    const CellRange range = proxy.cells;
    for (int z = range.min.z; z <= range.max.z; ++z) {
      for (int y = range.min.y; y <= range.max.y; ++y) {
        for (int x = range.min.x; x <= range.max.x; ++x) Unlink(PackCell(x, y, z), id);
      }
    }
  }
  proxy.filing = Filing::None;
}

void BroadPhase::Link(CellKey key, ProxyId id) {
  std::uint32_t slot = FindSlot(key);
  if (slots_[slot].key == kEmptyCell.key) {
    if (2 * (usedSlots_ + 1) > slots_.size()) {
      GrowTable();
      slot = FindSlot(key);
    }
    slots_[slot] = kEmptyCell;
    slots_[slot].key = key;
    ++usedSlots_;
  }
  Cell& cell = slots_[slot];
  if (cell.count < kInlineProxies) {
    cell.first[cell.count++] = id;
    return;
  }
  std::uint32_t entry = freeEntry_;
  if (entry == kNone) {
    entry = static_cast<std::uint32_t>(entries_.size());
    entries_.emplace_back();
  } else {
    freeEntry_ = entries_[entry].next;
  }
  entries_[entry] = Entry{id, cell.spill};
  cell.spill = entry;
  ++cell.count;
}

void BroadPhase::Unlink(CellKey key, ProxyId id) {
  const std::uint32_t slot = FindSlot(key);
  assert(slots_[slot].key == key);
  Cell& cell = slots_[slot];
  const auto inlined = cell.first.begin() + std::min(cell.count, kInlineProxies);
  const auto place = std::find(cell.first.begin(), inlined, id);
  // An inline proxy's place goes to the first spilled one, else to the last inline one; a spilled
  // one leaves its list.
  std::uint32_t* link = &cell.spill;
  if (place != inlined) {
    if (cell.spill == kNone) {
      *place = *std::prev(inlined);
    } else {
      *place = entries_[cell.spill].proxy;
    }
  } else {
    while (entries_[*link].proxy != id) link = &entries_[*link].next;
  }
  if (*link != kNone) {
    const std::uint32_t entry = *link;
    *link = entries_[entry].next;
    entries_[entry].next = freeEntry_;
    freeEntry_ = entry;
  }
  if (--cell.count == 0) EraseSlot(slot);
}

const BroadPhase::Cell* BroadPhase::FindCell(CellKey key) const {
  const Cell& cell = slots_[FindSlot(key)];
  return cell.key == key ? &cell : nullptr;
}

// The slot that holds `key`, or the empty slot where it would go.
std::uint32_t BroadPhase::FindSlot(CellKey key) const {
  const auto mask = static_cast<std::uint32_t>(slots_.size() - 1);
  std::uint32_t slot = HomeSlot(key, mask);
  while (slots_[slot].key != key && slots_[slot].key != kEmptyCell.key) slot = (slot + 1) & mask;
  return slot;
}

// Pulls later members of the probe run back over the hole, so lookups need no tombstones.
void BroadPhase::EraseSlot(std::uint32_t hole) {
  const auto mask = static_cast<std::uint32_t>(slots_.size() - 1);
  for (std::uint32_t next = (hole + 1) & mask; slots_[next].key != kEmptyCell.key; next = (next + 1) & mask) {
    const std::uint32_t home = HomeSlot(slots_[next].key, mask);
    if (((next - home) & mask) >= ((next - hole) & mask)) {
      slots_[hole] = slots_[next];
      hole = next;
    }
  }
  slots_[hole] = kEmptyCell;
  --usedSlots_;
}

void BroadPhase::GrowTable() {
  std::vector<Cell> old(2 * slots_.size(), kEmptyCell);
  old.swap(slots_);
  for (const Cell& cell : old) {
    if (cell.key != kEmptyCell.key) slots_[FindSlot(cell.key)] = cell;
  }
}

std::uint32_t BroadPhase::NextVisitMark() {
  if (++visitMark_ == 0) {
    std::fill(visitMarks_.begin(), visitMarks_.end(), 0);
    visitMark_ = 1;
  }
  return visitMark_;
}

template <typename Visit>
void BroadPhase::ForEachNear(const CellRange& range, std::uint32_t mark, Visit&& visit) {
  const auto once = [&](ProxyId id) {
    if (visitMarks_[id] == mark) return;
    visitMarks_[id] = mark;
    visit(id);
  };
  for (int z = range.min.z; z <= range.max.z; ++z) {
    for (int y = range.min.y; y <= range.max.y; ++y) {
      for (int x = range.min.x; x <= range.max.x; ++x) {
        if (const Cell* cell = FindCell(PackCell(x, y, z))) ForEachInCell(*cell, once);
      }
    }
  }
  for (const ProxyId id : oversizedIds_) once(id);
}

}  // namespace platform
