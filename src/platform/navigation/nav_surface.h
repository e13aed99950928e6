// The ground that navigation agents plan on: an area centred on its object, and the obstacles that
// stand on it: the footprints of the scene's static colliders (enabled, not triggers, with no rigid
// body on them or above them) that reach between `stepHeight` and `agentHeight`, and any footprints
// given in code. One walkable grid per agent radius, built when an agent of that radius first plans.
// Each plan looks at the colliders again and rebuilds the grids if they (or the area) changed, so a
// building that appears later is walked round from the next plan on. Which colliders those are is
// found by a walk of the scene only when the make-up of its objects with colliders has changed
// since the last plan; a collider's footprint is worked out again only when its pose stamp, its
// local shape or the band has changed since it was last worked out.
//
//   {"type": "NavSurface", "size": [60, 0, 60], "cellSize": 0.25}
//
// Agents use the first active surface of their scene.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object_memo.h"
#include "platform/core/ref.h"
#include "platform/navigation/nav_footprint.h"
#include "platform/navigation/nav_grid.h"
#include "platform/physics/collider.h"

namespace platform {

class Scene;

class NavSurface : public Behaviour<NavSurface> {
 public:
  static constexpr std::string_view kTypeName = "NavSurface";
  template <class V>
  void Fields(V& v) {
    v("size", size);
    v("cellSize", cellSize);
    v("stepHeight", stepHeight);
    v("agentHeight", agentHeight);
  }

  NavSurface() = default;
  // A copy builds its own grids.
  NavSurface(const NavSurface& other)
      : Behaviour(other),
        size(other.size),
        cellSize(other.cellSize),
        stepHeight(other.stepHeight),
        agentHeight(other.agentHeight),
        footprints_(other.footprints_) {}

  Vec3 size{100.0f, 0.0f, 100.0f};  // the walkable area's extent along world X and Z; y is unused
  float cellSize = 0.25f;
  float stepHeight = 0.1f;   // colliders no higher than this are walked over
  float agentHeight = 2.0f;  // colliders entirely above this are walked under

  // Obstacles besides the colliders, in world ground coordinates (x, z).
  void SetFootprints(std::vector<NavFootprint> footprints) { footprints_ = std::move(footprints); }
  const std::vector<NavFootprint>& footprints() const { return footprints_; }

  // The grid for agents of this radius, up to date with the colliders. A grid that cannot be used,
  // or obstacles that had to be left out, are logged when the grid is built.
  NavGrid& GridFor(float agentRadius);
  // The obstacles standing on the surface now: the given footprints, then the colliders'.
  const std::vector<NavFootprint>& GatherObstacles();

  // The first surface on an active object of the scene, depth first in creation order, or nullptr.
  static NavSurface* Find(const Scene& scene);

 private:
  struct BuiltGrid {
    float radius;
    std::unique_ptr<NavGrid> grid;
  };
  // A static collider's footprint as last worked out, and what it was worked out from.
  struct KnownFootprint {
    std::uint64_t poseStamp = 0;  // no transform has stamp 0: nothing is known yet
    LocalShape local;
    std::optional<NavFootprint> footprint;
  };

  NavGridDef Area(float agentRadius) const;
  static bool HoldsASolidCollider(const GameObject& object);
  void FindStaticColliders();

  std::vector<NavFootprint> footprints_;
  // The solid colliders on active objects with no rigid body on them or above them, depth first, as
  // of the scene's structure stamp for objects with solid colliders `collidersStamp_`.
  std::vector<Ref<Collider>> staticColliders_;
  std::vector<KnownFootprint> known_;  // one for each of staticColliders_
  NavBand knownBand_;                  // the band the known footprints were worked out in
  std::uint64_t collidersStamp_ = 0;
  ObjectMemo<std::vector<Collider*>> collidersOf_;
  std::vector<NavFootprint> obstacles_;  // what the grids were built from
  std::vector<NavFootprint> gathered_;   // the last gathered, kept to reuse its capacity
  NavGridDef builtArea_;
  std::vector<BuiltGrid> grids_;
};

}  // namespace platform
