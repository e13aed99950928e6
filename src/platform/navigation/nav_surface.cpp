// Gathers a surface's obstacles, builds and keeps its grids, and finds a scene's surface.
#include "platform/navigation/nav_surface.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <utility>

#include <fmt/format.h>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/same_bits.h"
#include "platform/core/transform.h"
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

// Bit for bit, so that a footprint kept for an equal shape is the one working it out would give.
bool SameLocalShape(const LocalShape& a, const LocalShape& b) {
  if (a.index() != b.index()) return false;
  return std::visit(
      [&](const auto& shape) {
        using Local = std::decay_t<decltype(shape)>;
        const Local& other = std::get<Local>(b);
        if constexpr (std::is_same_v<Local, LocalCapsule>) {
          // Compared field by field: the axis leaves padding after it.
          return SameBits(shape.center, other.center) && SameBits(shape.radius, other.radius) &&
                 SameBits(shape.height, other.height) && shape.direction == other.direction;
        } else {
          return SameBits(shape, other);
        }
      },
      a);
}

bool SameBand(const NavBand& a, const NavBand& b) {
  return SameBits(a.bottom, b.bottom) && SameBits(a.top, b.top);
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
  known_.assign(staticColliders_.size(), KnownFootprint{});
  collidersStamp_ = scene().structureStampOf(&HoldsASolidCollider);
}

const std::vector<NavFootprint>& NavSurface::GatherObstacles() {
  if (collidersStamp_ != scene().structureStampOf(&HoldsASolidCollider)) FindStaticColliders();
  gathered_.assign(footprints_.begin(), footprints_.end());
  const NavBand band{.bottom = stepHeight, .top = agentHeight};
  if (!SameBand(band, knownBand_)) {
    for (KnownFootprint& known : known_) known.poseStamp = 0;
    knownBand_ = band;
  }
  for (std::size_t i = 0; i < staticColliders_.size(); ++i) {
    const Collider& collider = *staticColliders_[i];
    if (!collider.enabled()) continue;
    KnownFootprint& known = known_[i];
    const std::uint64_t poseStamp = collider.transform().poseStamp();
    const LocalShape local = collider.localShape();
    if (poseStamp != known.poseStamp || !SameLocalShape(local, known.local)) {
      known = {.poseStamp = poseStamp, .local = local, .footprint = FootprintOf(collider.WorldShape(), band)};
    }
    if (known.footprint) gathered_.push_back(*known.footprint);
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
