// Builds the walkable grid from footprints and answers the geometric queries: walkability, line of
// sight, nearest reachable cell, and the path query that ties them to the search.
#include "platform/navigation/nav_grid.h"
#include "platform/core/portable_math.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/core/finite.h"

namespace platform {
namespace {

// Keeps a mistaken cell size from asking for gigabytes.
constexpr double kMaxCells = 1 << 22;
// Jump distances are 16-bit.
constexpr double kMaxCellsAcross = 32000;
// End points are kept this far (in cells) inside their cell, so that rounding cannot put them on a
// neighbour's edge.
constexpr float kCellInset = 0.01f;

struct Bounds {
  glm::vec2 min;
  glm::vec2 max;
};

bool Usable(const NavBox& box) {
  return IsFinite(box.center) && IsFinite(box.halfSize) && std::isfinite(box.yawDegrees) &&
         box.halfSize.x > 0.0f && box.halfSize.y > 0.0f;
}

bool Usable(const NavRound& round) {
  return IsFinite(round.a) && IsFinite(round.b) && std::isfinite(round.radius) && round.radius > 0.0f;
}

Bounds BoundsOf(const NavBox& box) {
  const float yaw = glm::radians(box.yawDegrees);
  const float c = std::abs(portable::Cos(yaw));
  const float s = std::abs(portable::Sin(yaw));
  const glm::vec2 extent{c * box.halfSize.x + s * box.halfSize.y, s * box.halfSize.x + c * box.halfSize.y};
  return {box.center - extent, box.center + extent};
}

Bounds BoundsOf(const NavRound& round) {
  return {glm::min(round.a, round.b) - round.radius, glm::max(round.a, round.b) + round.radius};
}

// Distance from p to the shape, 0 inside.
float DistanceTo(const NavBox& box, glm::vec2 p) {
  const float yaw = glm::radians(box.yawDegrees);
  const glm::vec2 axisX{portable::Cos(yaw), -portable::Sin(yaw)};
  const glm::vec2 axisZ{portable::Sin(yaw), portable::Cos(yaw)};
  const glm::vec2 d = p - box.center;
  const glm::vec2 local{glm::dot(d, axisX), glm::dot(d, axisZ)};
  return glm::length(glm::max(glm::abs(local) - box.halfSize, glm::vec2(0.0f)));
}

float DistanceTo(const NavRound& round, glm::vec2 p) {
  const glm::vec2 ab = round.b - round.a;
  const float lengthSquared = glm::dot(ab, ab);
  const float t =
      lengthSquared > 0.0f ? glm::clamp(glm::dot(p - round.a, ab) / lengthSquared, 0.0f, 1.0f) : 0.0f;
  return std::max(glm::distance(p, round.a + t * ab) - round.radius, 0.0f);
}

// The first cell whose closed span [i, i + 1] holds v, for v >= 0 (v is a coordinate in cells):
// ceil(v) - 1, so that a span starting on an edge takes in the cell before it. Truncation is floor
// here and much cheaper than std::ceil without SSE4.1.
int CeilMinusOne(float v) {
  const int whole = static_cast<int>(v);
  return static_cast<float>(whole) == v ? whole - 1 : whole;
}

int ClampedIndex(float cellCoordinate, int count) {
  return static_cast<int>(glm::clamp(std::floor(cellCoordinate), 0.0f, static_cast<float>(count - 1)));
}

}  // namespace

NavGrid::NavGrid(const NavGridDef& def, std::span<const NavFootprint> footprints) {
  const glm::vec2 size = def.max - def.min;
  if (!IsFinite(def.min) || !IsFinite(def.max) || !(size.x > 0.0f) || !(size.y > 0.0f)) {
    error_ = fmt::format("navigation grid bounds ({}, {})..({}, {}) hold no area", def.min.x, def.min.y,
                         def.max.x, def.max.y);
    return;
  }
  if (!std::isfinite(def.cellSize) || !(def.cellSize > 0.0f)) {
    error_ = fmt::format("navigation grid cell size {} is not positive", def.cellSize);
    return;
  }
  if (!std::isfinite(def.agentRadius) || !(def.agentRadius >= 0.0f)) {
    error_ = fmt::format("navigation agent radius {} is negative or not a number", def.agentRadius);
    return;
  }
  const double columns = std::ceil(static_cast<double>(size.x) / def.cellSize);
  const double rows = std::ceil(static_cast<double>(size.y) / def.cellSize);
  if (columns * rows > kMaxCells || std::max(columns, rows) > kMaxCellsAcross) {
    error_ =
        fmt::format("navigation grid of {} x {} cells is too fine; use a larger cell size", columns, rows);
    return;
  }
  min_ = def.min;
  cellSize_ = def.cellSize;
  width_ = static_cast<int>(columns);
  height_ = static_cast<int>(rows);

  // Every point of a cell lies within half a diagonal of its centre, so testing centres against
  // footprints grown by that much more than the radius keeps whole free cells clear.
  const float inflation = def.agentRadius + 0.5f * std::sqrt(2.0f) * cellSize_;
  std::vector<std::uint8_t> blocked(static_cast<std::size_t>(width_) * height_, 0);
  for (const NavFootprint& footprint : footprints) {
    std::visit(
        [&](const auto& shape) {
          if (!Usable(shape)) {
            ++ignoredFootprints_;
            return;
          }
          const Bounds bounds = BoundsOf(shape);
          const glm::vec2 lo = (bounds.min - inflation - min_) / cellSize_;
          const glm::vec2 hi = (bounds.max + inflation - min_) / cellSize_;
          if (hi.x < 0.0f || hi.y < 0.0f || lo.x > width_ || lo.y > height_) return;
          const int x0 = ClampedIndex(lo.x, width_), x1 = ClampedIndex(hi.x, width_);
          const int z0 = ClampedIndex(lo.y, height_), z1 = ClampedIndex(hi.y, height_);
          for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) {
              const int cell = z * width_ + x;
              if (!blocked[cell] && DistanceTo(shape, CellCenter(cell)) < inflation) blocked[cell] = 1;
            }
          }
        },
        footprint);
  }
  BuildLines(blocked);
  LabelComponents();
  BuildJumps();

  const std::size_t cells = blocked.size();
  stamp_.assign(cells, 0);
  g_.assign(cells, 0.0f);
  parent_.assign(cells, -1);
  closed_.assign(cells, 0);
}

void NavGrid::BuildLines(const std::vector<std::uint8_t>& blocked) {
  // One spare bit at least past the last cell of every line, so a scan always meets a blocked cell.
  rowWords_ = width_ / 64 + 1;
  columnWords_ = height_ / 64 + 1;
  rows_.assign(static_cast<std::size_t>(height_ + 2) * rowWords_, 0);
  columns_.assign(static_cast<std::size_t>(width_ + 2) * columnWords_, 0);
  for (int z = 0; z < height_; ++z) {
    for (int x = 0; x < width_; ++x) {
      if (blocked[z * width_ + x]) continue;
      rows_[(z + 1) * rowWords_ + x / 64] |= std::uint64_t{1} << (x % 64);
      columns_[(x + 1) * columnWords_ + z / 64] |= std::uint64_t{1} << (z % 64);
    }
  }
}

void NavGrid::LabelComponents() {
  // Diagonal steps need both sides free, so four-way flooding finds exactly what a walk can reach.
  component_.assign(static_cast<std::size_t>(width_) * height_, 0);
  std::vector<int> frontier;
  std::uint32_t label = 0;
  for (int seed = 0; seed < width_ * height_; ++seed) {
    if (component_[seed] != 0 || !Free(seed % width_, seed / width_)) continue;
    ++label;
    component_[seed] = label;
    frontier.assign(1, seed);
    while (!frontier.empty()) {
      const int cell = frontier.back();
      frontier.pop_back();
      const int x = cell % width_, z = cell / width_;
      const int neighbours[4][2] = {{x + 1, z}, {x - 1, z}, {x, z + 1}, {x, z - 1}};
      for (const auto& [nx, nz] : neighbours) {
        if (!Free(nx, nz)) continue;
        const int next = nz * width_ + nx;
        if (component_[next] != 0) continue;
        component_[next] = label;
        frontier.push_back(next);
      }
    }
  }
}

int NavGrid::CellOf(glm::vec2 ground) const {
  const glm::vec2 local = (ground - min_) / cellSize_;
  return ClampedIndex(local.y, height_) * width_ + ClampedIndex(local.x, width_);
}

glm::vec2 NavGrid::CellCenter(int cell) const {
  return min_ +
         (glm::vec2(static_cast<float>(cell % width_), static_cast<float>(cell / width_)) + 0.5f) * cellSize_;
}

glm::vec2 NavGrid::ClampIntoCell(glm::vec2 ground, int cell) const {
  const glm::vec2 lo =
      min_ + (glm::vec2(static_cast<float>(cell % width_), static_cast<float>(cell / width_)) + kCellInset) *
                 cellSize_;
  return glm::clamp(ground, lo, lo + (1.0f - 2.0f * kCellInset) * cellSize_);
}

bool NavGrid::IsWalkable(glm::vec2 ground) const {
  if (!Valid() || !IsFinite(ground)) return false;
  const glm::vec2 local = (ground - min_) / cellSize_;
  if (local.x < 0.0f || local.y < 0.0f || local.x >= width_ || local.y >= height_) return false;
  const int cell = CellOf(ground);
  return Free(cell % width_, cell / width_);
}

bool NavGrid::HasLineOfSight(glm::vec2 from, glm::vec2 to) const {
  if (!IsWalkable(from) || !IsWalkable(to)) return false;
  const glm::vec2 a = (from - min_) / cellSize_;
  const glm::vec2 b = (to - min_) / cellSize_;
  // Bands across the shorter extent, so that few, long spans get checked a word at a time.
  if (std::abs(b.x - a.x) >= std::abs(b.y - a.y)) return SpansFree(rows_, rowWords_, height_, width_, a, b);
  return SpansFree(columns_, columnWords_, width_, height_, {a.y, a.x}, {b.y, b.x});
}

bool NavGrid::SpansFree(const std::vector<std::uint64_t>& lines, int words, int lineCount, int lineLength,
                        glm::vec2 a, glm::vec2 b) const {
  if (a.y > b.y) std::swap(a, b);
  const float rise = b.y - a.y;
  const float run = rise > 0.0f ? (b.x - a.x) / rise : 0.0f;
  // Each band [line, line + 1] that the segment touches, with the one below an edge it starts on.
  const int first = CeilMinusOne(a.y);
  const int last = static_cast<int>(b.y);
  if (first < 0 || last >= lineCount) return false;
  // Where the segment enters the band and where it leaves it; along a band, it spans all of it.
  float enter = a.x;
  for (int line = first; line <= last; ++line) {
    const float leave = rise > 0.0f ? a.x + (std::min(b.y, static_cast<float>(line + 1)) - a.y) * run : b.x;
    const int lo = CeilMinusOne(std::min(enter, leave));
    const int hi = static_cast<int>(std::max(enter, leave));
    enter = leave;
    if (lo < 0 || hi >= lineLength) return false;
    const std::uint64_t* bits = lines.data() + static_cast<std::size_t>(line + 1) * words;
    const int loWord = lo >> 6, hiWord = hi >> 6;
    for (int w = loWord; w <= hiWord; ++w) {
      std::uint64_t mask = ~std::uint64_t{0};
      if (w == loWord) mask &= ~std::uint64_t{0} << (lo & 63);
      if (w == hiWord) mask &= ~std::uint64_t{0} >> (63 - (hi & 63));
      if ((bits[w] & mask) != mask) return false;
    }
  }
  return true;
}

int NavGrid::NearestCell(glm::vec2 ground, std::uint32_t component) const {
  const glm::vec2 p = glm::clamp(ground, min_, min_ + glm::vec2(width_, height_) * cellSize_);
  const int center = CellOf(p);
  const int cx = center % width_, cz = center / width_;
  int best = -1;
  float bestDistanceSquared = std::numeric_limits<float>::infinity();
  const auto consider = [&](int x, int z) {
    const int cell = z * width_ + x;
    const std::uint32_t label = component_[cell];
    if (label == 0 || (component != 0 && label != component)) return;
    const glm::vec2 offset = ClampIntoCell(p, cell) - p;
    const float distanceSquared = glm::dot(offset, offset);
    if (distanceSquared < bestDistanceSquared) {
      best = cell;
      bestDistanceSquared = distanceSquared;
    }
  };
  // Rings of cells around the point's cell, until no cell further out can be nearer than the best.
  for (int ring = 0; ring <= std::max(width_, height_); ++ring) {
    const float gap = static_cast<float>(ring - 1) * cellSize_;
    if (best >= 0 && gap > 0.0f && gap * gap > bestDistanceSquared) break;
    const int x0 = std::max(cx - ring, 0), x1 = std::min(cx + ring, width_ - 1);
    for (int z = std::max(cz - ring, 0); z <= std::min(cz + ring, height_ - 1); ++z) {
      if (z == cz - ring || z == cz + ring) {
        for (int x = x0; x <= x1; ++x) consider(x, z);
      } else {
        if (cx - ring >= 0) consider(cx - ring, z);
        if (ring > 0 && cx + ring < width_) consider(cx + ring, z);
      }
    }
  }
  return best;
}

bool NavGrid::Straight(int a, int b, int c) const {
  const auto step = [&](int from, int to) {
    const int dx = to % width_ - from % width_, dz = to / width_ - from / width_;
    return glm::ivec2((dx > 0) - (dx < 0), (dz > 0) - (dz < 0));
  };
  return step(a, b) == step(b, c);
}

NavPathStatus NavGrid::FindPath(glm::vec2 from, glm::vec2 to, std::vector<glm::vec2>& points) {
  points.clear();
  if (!Valid() || !IsFinite(from) || !IsFinite(to)) return NavPathStatus::kNoPath;
  const bool startFree = IsWalkable(from);
  const int startCell = startFree ? CellOf(from) : NearestCell(from, 0);
  if (startCell < 0) return NavPathStatus::kNoPath;
  const std::uint32_t component = component_[startCell];
  const bool complete = IsWalkable(to) && component_[CellOf(to)] == component;
  // Never -1: the start's own cell is in that component.
  const int goalCell = complete ? CellOf(to) : NearestCell(to, component);
  const glm::vec2 start = startFree ? from : ClampIntoCell(from, startCell);
  const glm::vec2 end = complete ? to : ClampIntoCell(to, goalCell);
  const NavPathStatus status = complete ? NavPathStatus::kComplete : NavPathStatus::kPartial;

  points.push_back(from);
  if (!startFree) points.push_back(start);
  if (HasLineOfSight(start, end)) {
    if (end != points.back()) points.push_back(end);
    return status;
  }
  if (!Search(startCell, goalCell)) {
    points.clear();
    return NavPathStatus::kNoPath;
  }
  // The cell centres at both ends keep every consecutive pair of corners in sight of each other, even
  // when the end points sit off centre.
  corners_.clear();
  corners_.push_back(start);
  corners_.push_back(CellCenter(jumpPoints_.front()));
  // A jump point that the walk passes straight through is no corner, and the grid step past it is
  // clear: leaving it out here saves a line of sight later.
  for (std::size_t i = 1; i + 1 < jumpPoints_.size(); ++i) {
    if (!Straight(jumpPoints_[i - 1], jumpPoints_[i], jumpPoints_[i + 1]))
      corners_.push_back(CellCenter(jumpPoints_[i]));
  }
  corners_.push_back(CellCenter(jumpPoints_.back()));
  corners_.push_back(end);
  PullTaut(points);
  return status;
}

void NavGrid::PullTaut(std::vector<glm::vec2>& points) const {
  // A corner goes as soon as the one kept before it can see the next: every kept corner then bends
  // round something, and every kept segment is clear, since each was seen or was a grid step.
  const std::size_t first = points.size();  // points ends with corners_[0]
  for (std::size_t i = 1; i < corners_.size(); ++i) {
    while (points.size() > first && HasLineOfSight(points[points.size() - 2], corners_[i])) points.pop_back();
    points.push_back(corners_[i]);
  }
}

}  // namespace platform
