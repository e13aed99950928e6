// The grid search: A* over 8 neighbours with no cutting of blocked corners, pruned by jump points so
// that only cells where a shortest path may turn enter the open list. Straight jumps scan 64 cells
// per step on the bit lines.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/nav_grid.h"

namespace platform {
namespace {

constexpr float kDiagonalExtra = 0.41421356f;  // sqrt(2) - 1

// The first cell after `from` on the line that is blocked, or free where a side line turns free after
// a blocked cell behind it: there a path running along the line may have to turn.
int ScanForward(const std::uint64_t* line, const std::uint64_t* sideA, const std::uint64_t* sideB, int words,
                int from) {
  const int start = from + 1;
  std::uint64_t keep = ~std::uint64_t{0} << (start % 64);
  for (int w = start / 64; w < words; ++w) {
    const std::uint64_t behindA = (sideA[w] << 1) | (w > 0 ? sideA[w - 1] >> 63 : 0);
    const std::uint64_t behindB = (sideB[w] << 1) | (w > 0 ? sideB[w - 1] >> 63 : 0);
    const std::uint64_t events = (~line[w] | (sideA[w] & ~behindA) | (sideB[w] & ~behindB)) & keep;
    if (events != 0) return w * 64 + std::countr_zero(events);
    keep = ~std::uint64_t{0};
  }
  return words * 64;  // not reached: every line ends in blocked bits
}

int ScanBackward(const std::uint64_t* line, const std::uint64_t* sideA, const std::uint64_t* sideB, int words,
                 int from) {
  const int start = from - 1;
  if (start < 0) return -1;
  std::uint64_t keep = ~std::uint64_t{0} >> (63 - start % 64);
  for (int w = start / 64; w >= 0; --w) {
    const std::uint64_t behindA = (sideA[w] >> 1) | (w + 1 < words ? sideA[w + 1] << 63 : 0);
    const std::uint64_t behindB = (sideB[w] >> 1) | (w + 1 < words ? sideB[w + 1] << 63 : 0);
    const std::uint64_t events = (~line[w] | (sideA[w] & ~behindA) | (sideB[w] & ~behindB)) & keep;
    if (events != 0) return w * 64 + 63 - std::countl_zero(events);
    keep = ~std::uint64_t{0};
  }
  return -1;
}

// Orders the open list: lowest f first, then the deeper entry (it is nearer the goal), then the lower
// cell index, so equal-cost paths come out the same on every platform.
constexpr auto kLater = [](const auto& a, const auto& b) {
  if (a.f != b.f) return a.f > b.f;
  if (a.g != b.g) return a.g < b.g;
  return a.cell > b.cell;
};

int Sign(int v) {
  return (v > 0) - (v < 0);
}

}  // namespace

float NavGrid::Octile(int fromCell, int toCell) const {
  const int dx = std::abs(fromCell % width_ - toCell % width_);
  const int dz = std::abs(fromCell / width_ - toCell / width_);
  return static_cast<float>(std::max(dx, dz)) + kDiagonalExtra * static_cast<float>(std::min(dx, dz));
}

bool NavGrid::Search(int startCell, int goalCell) {
  if (++query_ == 0) {
    std::fill(stamp_.begin(), stamp_.end(), 0);
    query_ = 1;
  }
  open_.clear();
  jumpPoints_.clear();
  Push(startCell, -1, 0.0f, goalCell);
  bool found = false;
  while (!open_.empty()) {
    std::pop_heap(open_.begin(), open_.end(), kLater);
    const OpenEntry top = open_.back();
    open_.pop_back();
    if (closed_[top.cell]) continue;  // an entry superseded by a cheaper one
    closed_[top.cell] = 1;
    if (top.cell == goalCell) {
      found = true;
      break;
    }
    Expand(top.cell, goalCell);
  }
  if (!found) return false;
  for (int cell = goalCell; cell >= 0; cell = parent_[cell]) jumpPoints_.push_back(cell);
  std::reverse(jumpPoints_.begin(), jumpPoints_.end());
  return true;
}

void NavGrid::Push(int cell, int parent, float g, int goalCell) {
  if (stamp_[cell] != query_) {
    stamp_[cell] = query_;
    closed_[cell] = 0;
    g_[cell] = std::numeric_limits<float>::infinity();
  }
  if (closed_[cell] || g >= g_[cell]) return;
  g_[cell] = g;
  parent_[cell] = parent;
  open_.push_back({g + Octile(cell, goalCell), g, cell});
  std::push_heap(open_.begin(), open_.end(), kLater);
}

void NavGrid::Expand(int cell, int goalCell) {
  const int x = cell % width_, z = cell / width_;
  const int parent = parent_[cell];
  if (parent < 0) {
    for (int dz = -1; dz <= 1; ++dz) {
      for (int dx = -1; dx <= 1; ++dx) {
        if (dx != 0 || dz != 0) TryDirection(cell, dx, dz, goalCell);
      }
    }
    return;
  }
  const int dx = Sign(x - parent % width_), dz = Sign(z - parent / width_);
  if (dx != 0 && dz != 0) {
    // Arriving diagonally means both cells behind the corner were free, so nothing is forced.
    TryDirection(cell, dx, 0, goalCell);
    TryDirection(cell, 0, dz, goalCell);
    TryDirection(cell, dx, dz, goalCell);
    return;
  }
  TryDirection(cell, dx, dz, goalCell);
  // A side cell whose cell behind is blocked could not be reached diagonally from behind: the path may
  // turn into it here, straight or on the diagonal past it.
  for (const int side : {1, -1}) {
    if (dx != 0 && Free(x, z + side) && !Free(x - dx, z + side)) {
      TryDirection(cell, 0, side, goalCell);
      TryDirection(cell, dx, side, goalCell);
    }
    if (dz != 0 && Free(x + side, z) && !Free(x + side, z - dz)) {
      TryDirection(cell, side, 0, goalCell);
      TryDirection(cell, side, dz, goalCell);
    }
  }
}

void NavGrid::TryDirection(int cell, int dx, int dz, int goalCell) {
  const int next = Jump(cell % width_, cell / width_, dx, dz, goalCell);
  if (next >= 0) Push(next, cell, g_[cell] + Octile(cell, next), goalCell);
}

int NavGrid::Jump(int x, int z, int dx, int dz, int goalCell) const {
  if (dx == 0 || dz == 0) return JumpStraight(x, z, dx, dz, goalCell);
  for (;;) {
    if (!Free(x + dx, z) || !Free(x, z + dz) || !Free(x + dx, z + dz)) return -1;
    x += dx;
    z += dz;
    const int cell = z * width_ + x;
    if (cell == goalCell) return cell;
    if (JumpStraight(x, z, dx, 0, goalCell) >= 0 || JumpStraight(x, z, 0, dz, goalCell) >= 0) return cell;
  }
}

int NavGrid::JumpStraight(int x, int z, int dx, int dz, int goalCell) const {
  const int goalX = goalCell % width_, goalZ = goalCell / width_;
  if (dz == 0) {
    const std::uint64_t* line = rows_.data() + (z + 1) * rowWords_;
    const std::uint64_t* above = line + rowWords_;
    const std::uint64_t* below = line - rowWords_;
    const int stop = dx > 0 ? ScanForward(line, above, below, rowWords_, x)
                            : ScanBackward(line, above, below, rowWords_, x);
    if (goalZ == z && (dx > 0 ? goalX > x && goalX <= stop : goalX < x && goalX >= stop)) return goalCell;
    return Free(stop, z) ? z * width_ + stop : -1;
  }
  const std::uint64_t* line = columns_.data() + (x + 1) * columnWords_;
  const std::uint64_t* right = line + columnWords_;
  const std::uint64_t* left = line - columnWords_;
  const int stop = dz > 0 ? ScanForward(line, right, left, columnWords_, z)
                          : ScanBackward(line, right, left, columnWords_, z);
  if (goalX == x && (dz > 0 ? goalZ > z && goalZ <= stop : goalZ < z && goalZ >= stop)) return goalCell;
  return Free(x, stop) ? stop * width_ + x : -1;
}

}  // namespace platform
