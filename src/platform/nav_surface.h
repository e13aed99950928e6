// The ground that navigation agents plan on: an area centred on its object, the obstacles that
// stand on it, and one walkable grid per agent radius, built when an agent of that radius first
// asks for it. Agents use the first active surface of their scene.
//
//   {"type": "NavSurface", "size": [60, 0, 60], "cellSize": 0.25}
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/nav_grid.h"

namespace platform {

class Scene;

class NavSurface : public Behaviour<NavSurface> {
 public:
  static constexpr std::string_view kTypeName = "NavSurface";
  template <class V>
  void Fields(V& v) {
    v("size", size);
    v("cellSize", cellSize);
  }

  NavSurface() = default;
  // A copy builds its own grids.
  NavSurface(const NavSurface& other)
      : Behaviour(other), size(other.size), cellSize(other.cellSize), footprints_(other.footprints_) {}

  Vec3 size{100.0f, 0.0f, 100.0f};  // the walkable area's extent along world X and Z; y is unused
  float cellSize = 0.25f;

  // The obstacles, in world ground coordinates (x, z); replaces the ones given before.
  void SetFootprints(std::vector<NavFootprint> footprints);
  const std::vector<NavFootprint>& footprints() const { return footprints_; }
  // Drops the grids built so far: the next query builds them from the area and obstacles as they
  // are then. Moving the surface or changing its size or cell size needs this too.
  void Invalidate() { grids_.clear(); }

  // The grid for agents of this radius. A grid that cannot be used, or obstacles that had to be
  // left out, are logged once, when the grid is built.
  NavGrid& GridFor(float agentRadius);

  // The first surface on an active object of the scene, depth first in creation order, or nullptr.
  static NavSurface* Find(const Scene& scene);

 private:
  struct BuiltGrid {
    float radius;
    std::unique_ptr<NavGrid> grid;
  };

  std::vector<NavFootprint> footprints_;
  std::vector<BuiltGrid> grids_;
};

}  // namespace platform
