// The grid search: A* over 8 neighbours with no cutting of blocked corners, pruned by jump points so
// that only cells where a shortest path may turn enter the open list. Jump distances are worked out
// once when the grid is built.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "platform/navigation/nav_grid.h"

namespace platform {
namespace {

constexpr float kDiagonalExtra = 0.41421356f;  // sqrt(2) - 1
constexpr int kSteps[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};

int Direction(int dx, int dz) {
  if (dz == 0) return dx > 0 ? 0 : 1;
  if (dx == 0) return dz > 0 ? 2 : 3;
  return 4 + (dx < 0 ? 1 : 0) + (dz < 0 ? 2 : 0);
}

// The distance from a cell, given the one from the next cell along the same way.
std::int16_t OneFurther(std::int16_t next) {
  return static_cast<std::int16_t>(next > 0 ? next + 1 : next - 1);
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

bool NavGrid::Forced(int x, int z, int dx, int dz, int side) const {
  if (dz == 0) return Free(x, z + side) && !Free(x - dx, z + side);
  return Free(x + side, z) && !Free(x + side, z - dz);
}

void NavGrid::BuildJumps() {
  jumps_.assign(static_cast<std::size_t>(width_) * height_, {});
  // Straight ways first: the diagonal ones stop where a straight way from them finds a jump point.
  for (int d = 0; d < 8; ++d) {
    const int dx = kSteps[d][0], dz = kSteps[d][1];
    // Against the way, so that the next cell along it is always done first.
    for (int i = 0; i < height_; ++i) {
      const int z = dz > 0 ? height_ - 1 - i : i;
      for (int j = 0; j < width_; ++j) {
        const int x = dx > 0 ? width_ - 1 - j : j;
        if (!Free(x, z)) continue;
        std::int16_t& jump = jumps_[z * width_ + x][d];
        const int nx = x + dx, nz = z + dz;
        const auto& next = jumps_[Free(nx, nz) ? nz * width_ + nx : 0];
        if (dx != 0 && dz != 0) {
          if (!Free(nx, z) || !Free(x, nz) || !Free(nx, nz)) {
            jump = 0;
          } else {
            jump = next[Direction(dx, 0)] > 0 || next[Direction(0, dz)] > 0 ? 1 : OneFurther(next[d]);
          }
        } else if (!Free(nx, nz)) {
          jump = 0;
        } else {
          jump = Forced(nx, nz, dx, dz, 1) || Forced(nx, nz, dx, dz, -1) ? 1 : OneFurther(next[d]);
        }
      }
    }
  }
}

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
  const int parent = parent_[cell];
  if (parent < 0) {
    for (const auto& [dx, dz] : kSteps) TryDirection(cell, dx, dz, goalCell);
    return;
  }
  const int x = cell % width_, z = cell / width_;
  const int dx = Sign(x - parent % width_), dz = Sign(z - parent / width_);
  if (dx != 0 && dz != 0) {
    // Arriving diagonally means both cells behind the corner were free, so nothing is forced.
    TryDirection(cell, dx, 0, goalCell);
    TryDirection(cell, 0, dz, goalCell);
    TryDirection(cell, dx, dz, goalCell);
    return;
  }
  TryDirection(cell, dx, dz, goalCell);
  // Turning into a forced side cell, straight or on the diagonal past it.
  for (const int side : {1, -1}) {
    if (!Forced(x, z, dx, dz, side)) continue;
    if (dz == 0) {
      TryDirection(cell, 0, side, goalCell);
      TryDirection(cell, dx, side, goalCell);
    } else {
      TryDirection(cell, side, 0, goalCell);
      TryDirection(cell, side, dz, goalCell);
    }
  }
}

void NavGrid::TryDirection(int cell, int dx, int dz, int goalCell) {
  const int next = Jump(cell, dx, dz, goalCell);
  if (next >= 0) Push(next, cell, g_[cell] + Octile(cell, next), goalCell);
}

int NavGrid::Jump(int cell, int dx, int dz, int goalCell) const {
  const int jump = jumps_[cell][Direction(dx, dz)];
  const int reach = std::abs(jump);  // cells that can be walked to, up to the jump point if any
  const int step = dz * width_ + dx;
  // How far ahead the goal lies along each axis of the way; only positive counts are ahead.
  const int aheadX = (goalCell % width_ - cell % width_) * dx;
  const int aheadZ = (goalCell / width_ - cell / width_) * dz;
  if (dx == 0 || dz == 0) {
    const bool inLine = dz == 0 ? goalCell / width_ == cell / width_ : goalCell % width_ == cell % width_;
    const int ahead = dz == 0 ? aheadX : aheadZ;
    if (inLine && ahead > 0 && ahead <= reach) return goalCell;
  } else if (aheadX > 0 && aheadZ > 0) {
    // The goal is on the diagonal, or straight ahead of the diagonal's k-th cell along one axis: the
    // walk would stop there, unless a jump point comes first.
    const int k = std::min(aheadX, aheadZ);
    if (k <= reach && (jump <= 0 || k < jump)) {
      if (aheadX == aheadZ) return goalCell;
      const int turn = cell + k * step;
      const int along = aheadX > aheadZ ? Direction(dx, 0) : Direction(0, dz);
      if (std::abs(aheadX - aheadZ) <= std::abs(jumps_[turn][along])) return turn;
    }
  }
  return jump > 0 ? cell + jump * step : -1;
}

}  // namespace platform
