// The walker's grid is built from the surface's own obstacles, and rebuilt only when what stands on
// the ground (or the zones to keep off) has changed.
#include "app/autoplay/route_planner.h"

#include "platform/core/transform.h"
#include "platform/navigation/nav_footprint.h"
#include "platform/navigation/nav_surface.h"

namespace app {
namespace {

platform::NavBox BoxOf(const Zone& zone) {
  const platform::Vec2 half{(zone.bounds.max.x - zone.bounds.min.x) * 0.5f,
                            (zone.bounds.max.z - zone.bounds.min.z) * 0.5f};
  return {.center = zone.centre(), .halfSize = half, .yawDegrees = 0.0f};
}

// The zones a walk keeps off unless it is headed into one of them.
void AddZonesToKeepOff(const SiteRoles& roles, std::vector<platform::NavFootprint>& into) {
  for (const BuyZone& zone : roles.buyZones) into.push_back(BoxOf(zone.zone));
  for (const DrillSite& site : roles.drillSites) into.push_back(BoxOf(site.zone));
  for (const Zone& zone : roles.managerZones) into.push_back(BoxOf(zone));
  for (const Zone& zone : roles.trashCans) into.push_back(BoxOf(zone));
}

bool HoldsANavSurface(const platform::GameObject& object) {
  return object.GetComponent<platform::NavSurface>() != nullptr;
}

}  // namespace

std::vector<platform::Vec2> RoutePlanner::Plan(const platform::Scene& scene, const SiteRoles& roles,
                                               platform::Vec2 from, platform::Vec2 to, float radius) {
  const std::uint64_t stamp = scene.structureStampOf(&HoldsANavSurface);
  if (surfaceStamp_ != stamp) {
    platform::NavSurface* found = platform::NavSurface::Find(scene);
    surface_ = found ? platform::Ref<platform::NavSurface>(*found) : platform::Ref<platform::NavSurface>();
    surfaceStamp_ = stamp;
  }
  platform::NavSurface* surface = surface_.Get();
  if (!surface) return {from, to};

  std::vector<platform::NavFootprint> footprints = surface->GatherObstacles();
  AddZonesToKeepOff(roles, footprints);

  const platform::Vec3 centre = surface->transform().position();
  const platform::Vec2 half = 0.5f * platform::Vec2(surface->size.x, surface->size.z);
  const platform::NavGridDef area{.min = platform::Vec2(centre.x, centre.z) - half,
                                  .max = platform::Vec2(centre.x, centre.z) + half,
                                  .cellSize = surface->cellSize,
                                  .agentRadius = radius};
  if (!grid_ || footprints != footprints_ || area.min != area_.min || area.max != area_.max ||
      area.cellSize != area_.cellSize || area.agentRadius != area_.agentRadius) {
    grid_.reset();  // the old grid goes first, so that two are never held at once
    grid_ = std::make_unique<platform::NavGrid>(area, footprints);
    footprints_ = std::move(footprints);
    area_ = area;
  }

  std::vector<platform::Vec2> corners;
  if (grid_->FindPath(from, to, corners) == platform::NavPathStatus::kNoPath) return {from, to};
  // A route cut short ends beside the zone it is headed for: the last steps go straight in.
  if (corners.back() != to) corners.push_back(to);
  return corners;
}

}  // namespace app
