// Gathers a surface's obstacles, builds and keeps its grids, and finds a scene's surface.
#include "platform/navigation/nav_surface.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/navigation/nav_footprint.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene.h"

namespace platform {
namespace {

// Radii closer than this share a grid.
constexpr float kSameRadius = 1e-3f;

// From a root down, an object is shown when its own flag is.
template <class F>
void ForEachActive(const GameObject& object, F&& visit) {
  if (!object.activeSelf()) return;
  visit(object);
  for (std::size_t i = 0; i < object.transform().childCount(); ++i) {
    ForEachActive(object.transform().GetChild(i)->gameObject(), visit);
  }
}

bool SameArea(const NavGridDef& a, const NavGridDef& b) {
  return a.min == b.min && a.max == b.max && a.cellSize == b.cellSize;
}

}  // namespace

NavGridDef NavSurface::Area(float agentRadius) const {
  const Vec3 center = transform().position();
  const Vec2 half = 0.5f * Vec2(size.x, size.z);
  return {.min = Vec2(center.x, center.z) - half,
          .max = Vec2(center.x, center.z) + half,
          .cellSize = cellSize,
          .agentRadius = agentRadius};
}

// Triggers are never obstacles: bundles made and taken, and barriers switched on and off, leave the
// list as it is.
bool NavSurface::HoldsASolidCollider(const GameObject& object) {
  const auto& components = object.components();
  return std::any_of(components.begin(), components.end(), [](const auto& component) {
    const auto* collider = ComponentCast<Collider>(component.get());
    return collider && !collider->isTrigger();
  });
}

void NavSurface::FindStaticColliders() {
  staticColliders_.clear();
  scene().ForEachRoot([&](const GameObject& root) {
    ForEachActive(root, [&](const GameObject& object) {
      const auto find = [](const GameObject& o, std::vector<Collider*>& colliders) {
        for (const auto& component : o.components())
          if (auto* collider = ComponentCast<Collider>(component.get())) colliders.push_back(collider);
      };
      for (Collider* collider : collidersOf_.Of(object, find))
        if (!collider->isTrigger() && !collider->attachedRigidbody())
          staticColliders_.emplace_back(*collider);
    });
  });
  collidersStamp_ = scene().structureStampOf(&HoldsASolidCollider);
}

const std::vector<NavFootprint>& NavSurface::GatherObstacles() {
  if (collidersStamp_ != scene().structureStampOf(&HoldsASolidCollider)) FindStaticColliders();
  gathered_.assign(footprints_.begin(), footprints_.end());
  const NavBand band{.bottom = stepHeight, .top = agentHeight};
  for (const Ref<Collider>& ref : staticColliders_) {
    const Collider& collider = *ref;
    if (!collider.enabled()) continue;
    if (auto footprint = FootprintOf(collider.WorldShape(), band)) gathered_.push_back(*footprint);
  }
  return gathered_;
}

NavGrid& NavSurface::GridFor(float agentRadius) {
  GatherObstacles();
  const NavGridDef def = Area(agentRadius);
  if (gathered_ != obstacles_ || !SameArea(def, builtArea_)) {
    grids_.clear();
    std::swap(obstacles_, gathered_);
    builtArea_ = def;
  }
  for (const BuiltGrid& built : grids_) {
    if (std::abs(built.radius - agentRadius) < kSameRadius) return *built.grid;
  }
  auto grid = std::make_unique<NavGrid>(def, obstacles_);
  const std::string& owner = gameObject().name;
  if (!grid->Valid()) log().Write(fmt::format("NavSurface on {}: {}", owner, grid->Error()));
  if (grid->IgnoredFootprints() > 0) {
    log().Write(
        fmt::format("NavSurface on {}: left out {} obstacles with no size or a position that is not a number",
                    owner, grid->IgnoredFootprints()));
  }
  grids_.push_back({agentRadius, std::move(grid)});
  return *grids_.back().grid;
}

NavSurface* NavSurface::Find(const Scene& scene) {
  NavSurface* found = nullptr;
  scene.ForEachRoot([&](const GameObject& root) {
    ForEachActive(root, [&](const GameObject& object) {
      if (!found) found = object.GetComponent<NavSurface>();
    });
  });
  return found;
}

}  // namespace platform
