// Builds and keeps a surface's grids, and finds a scene's surface for its agents.
#include "platform/nav_surface.h"

#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/transform.h"

namespace platform {
namespace {

// Radii closer than this share a grid.
constexpr float kSameRadius = 1e-3f;

NavSurface* FindIn(const GameObject& object) {
  if (!object.activeInHierarchy()) return nullptr;
  if (auto* surface = object.GetComponent<NavSurface>()) return surface;
  for (std::size_t i = 0; i < object.transform().childCount(); ++i) {
    if (auto* surface = FindIn(object.transform().GetChild(i)->gameObject())) return surface;
  }
  return nullptr;
}

}  // namespace

void NavSurface::SetFootprints(std::vector<NavFootprint> footprints) {
  footprints_ = std::move(footprints);
  Invalidate();
}

NavGrid& NavSurface::GridFor(float agentRadius) {
  for (const BuiltGrid& built : grids_) {
    if (std::abs(built.radius - agentRadius) < kSameRadius) return *built.grid;
  }
  const Vec3 center = transform().position();
  const Vec2 half = 0.5f * Vec2(size.x, size.z);
  const NavGridDef def{.min = Vec2(center.x, center.z) - half,
                       .max = Vec2(center.x, center.z) + half,
                       .cellSize = cellSize,
                       .agentRadius = agentRadius};
  auto grid = std::make_unique<NavGrid>(def, footprints_);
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
  for (const GameObject* root : scene.Roots()) {
    if (auto* surface = FindIn(*root)) return surface;
  }
  return nullptr;
}

}  // namespace platform
