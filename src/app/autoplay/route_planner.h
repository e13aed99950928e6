// Routes for the worker over the scene's walkable ground: the scene's navigation surface and its
// obstacles, as the assistants see them, plus the zones that a walk must not cross by chance (a buy
// pad would take money, the trash can the cans, a drill pad or the manager's desk would stop the
// walk). A route to such a zone ends at the reachable point next to it; the last steps go straight
// in. Without a navigation surface a route is the straight line.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/autoplay/site_roles.h"
#include "platform/core/ref.h"
#include "platform/navigation/nav_grid.h"
#include "platform/navigation/nav_surface.h"
#include "platform/scene/scene.h"

namespace app {

class RoutePlanner {
 public:
  // Corners from `from` to `to` (ground x, z) for a walker of `radius`, `from` first.
  std::vector<platform::Vec2> Plan(const platform::Scene& scene, const SiteRoles& roles, platform::Vec2 from,
                                   platform::Vec2 to, float radius);

 private:
  // The scene's surface, found again when the scene's make-up changes.
  platform::Ref<platform::NavSurface> surface_;
  std::uint64_t surfaceStamp_ = 0;
  std::vector<platform::NavFootprint> footprints_;
  platform::NavGridDef area_;
  std::unique_ptr<platform::NavGrid> grid_;
};

}  // namespace app
