// The navigation part owns walking and driving: the walkable grid and its path search, the footprints
// of obstacles, NavAgent and NavSurface, and splines that PathFollower moves objects along.
//
// The walkable grid over the ground that agents plan on, and the path queries they make on it.
//
// Ground coordinates are 2D: x is world X, y is world Z. Obstacle footprints are grown by the agent's
// radius and by half a cell's diagonal before they are rasterised, so every point of a free cell keeps
// the agent's whole circle clear of every obstacle. A path is found with A* over the free cells
// (8 neighbours, no cutting of blocked corners, octile heuristic) sped up by jump points, then pulled
// taut by line of sight, so an agent walks straight lines between obstacle corners.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include <glm/vec2.hpp>

namespace platform {

// A box lying on the ground, turned about world up by yawDegrees in the same sense as a transform's
// Euler y (a quarter turn takes the box's +X to world -Z).
struct NavBox {
  glm::vec2 center{0.0f};
  glm::vec2 halfSize{0.5f};
  float yawDegrees = 0.0f;
  bool operator==(const NavBox&) const = default;
};

// A disc (a == b) or a capsule lying on the ground (every point within radius of the segment a-b).
struct NavRound {
  glm::vec2 a{0.0f};
  glm::vec2 b{0.0f};
  float radius = 0.5f;
  bool operator==(const NavRound&) const = default;
};

using NavFootprint = std::variant<NavBox, NavRound>;

struct NavGridDef {
  glm::vec2 min{-50.0f};
  glm::vec2 max{50.0f};
  float cellSize = 0.25f;
  float agentRadius = 0.5f;
};

enum class NavPathStatus {
  kComplete,  // the path ends at the destination
  kPartial,   // the destination is blocked, outside the grid or cut off: the path ends at the reachable
              // point closest to it (and is just the start when the agent is already there)
  kNoPath,    // bad input, or not a single free cell: the path is empty
};

class NavGrid {
 public:
  // Footprints with a non-finite value or no positive size block nothing and are counted in
  // IgnoredFootprints, for the caller to report.
  NavGrid(const NavGridDef& def, std::span<const NavFootprint> footprints);

  // False when the def gives no usable grid (see Error); every query then gives kNoPath.
  bool Valid() const { return error_.empty(); }
  const std::string& Error() const { return error_; }
  int IgnoredFootprints() const { return ignoredFootprints_; }

  int Width() const { return width_; }
  int Height() const { return height_; }
  float CellSize() const { return cellSize_; }

  bool IsWalkable(glm::vec2 ground) const;
  // True when every cell the segment touches is free, counting a cell that it only grazes at an edge
  // or a corner: a segment through a shared corner needs both cells beside it, as a diagonal step does.
  bool HasLineOfSight(glm::vec2 from, glm::vec2 to) const;

  // Writes the corners of the path into `points` (its capacity is reused): first `from` itself, last
  // the destination or the closest reachable point. A start inside an obstacle first leads out to the
  // nearest free point. Reuses the grid's search buffers, so a query allocates nothing once warm.
  NavPathStatus FindPath(glm::vec2 from, glm::vec2 to, std::vector<glm::vec2>& points);

 private:
  struct OpenEntry {
    float f;
    float g;
    int cell;
  };

  void BuildLines(const std::vector<std::uint8_t>& blocked);
  void LabelComponents();

  bool Free(int x, int z) const {
    if (x < 0 || z < 0 || x >= width_ || z >= height_) return false;
    return (rows_[static_cast<std::size_t>(z + 1) * rowWords_ + x / 64] >> (x % 64)) & 1;
  }
  // Whether every cell that the segment a-b (in cells, x along the lines, y across them) touches is
  // free, looking along one line for each band of cells the segment crosses.
  bool SpansFree(const std::vector<std::uint64_t>& lines, int words, int lineCount, int lineLength,
                 glm::vec2 a, glm::vec2 b) const;
  int CellOf(glm::vec2 ground) const;  // clamped into the grid
  glm::vec2 CellCenter(int cell) const;
  glm::vec2 ClampIntoCell(glm::vec2 ground, int cell) const;
  // The cell of the given component (any component when 0) nearest to the point, or -1.
  int NearestCell(glm::vec2 ground, std::uint32_t component) const;

  // Whether a walk arriving straight at (x, z) along (dx, dz) may have to turn towards `side` here:
  // the side cell is free but the one behind it is not, so no diagonal step could have reached it.
  bool Forced(int x, int z, int dx, int dz, int side) const;
  void BuildJumps();
  // A* with jump points from one free cell to another of the same component; the jump points of the
  // path, start first, land in jumpPoints_. False only if the goal was not found.
  bool Search(int startCell, int goalCell);
  void Expand(int cell, int goalCell);
  void TryDirection(int cell, int dx, int dz, int goalCell);
  // The next cell from `cell` along (dx, dz) where the search must stop (a jump point or the goal),
  // or -1.
  int Jump(int cell, int dx, int dz, int goalCell) const;
  void Push(int cell, int parent, float g, int goalCell);
  float Octile(int fromCell, int toCell) const;
  // Whether three jump points lie on one grid line, in that order.
  bool Straight(int a, int b, int c) const;
  // Appends corners_ after the first to points, leaving out every corner that is not needed.
  void PullTaut(std::vector<glm::vec2>& points) const;

  std::string error_;
  int ignoredFootprints_ = 0;
  glm::vec2 min_{0.0f};
  float cellSize_ = 1.0f;
  int width_ = 0;
  int height_ = 0;

  // Free cells as bits, one line per row and one per column with an all-blocked line beyond each edge,
  // so a line of sight checks 64 cells at a time.
  int rowWords_ = 0;
  int columnWords_ = 0;
  std::vector<std::uint64_t> rows_;
  std::vector<std::uint64_t> columns_;
  std::vector<std::uint32_t> component_;  // 0 for a blocked cell
  // For each cell and each of the 8 directions: n > 0, the n-th cell on is a jump point; n <= 0, -n
  // free cells follow, none of them a jump point, before the way is blocked. The grid never changes,
  // so jumping costs one lookup.
  std::vector<std::array<std::int16_t, 8>> jumps_;

  // Search state, reused by every query; a cell's entries count only when its stamp is the query's.
  std::vector<std::uint32_t> stamp_;
  std::vector<float> g_;
  std::vector<int> parent_;
  std::vector<std::uint8_t> closed_;
  std::vector<OpenEntry> open_;
  std::vector<int> jumpPoints_;
  std::vector<glm::vec2> corners_;
  std::uint32_t query_ = 0;
};

}  // namespace platform
