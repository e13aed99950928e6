// The objects that can hold a role, found by a walk of the scene; each frame a look at only what can
// have changed since the last, sorting the live ones into the roles a player cares for.
#include "app/autoplay/site_roles.h"

#include <algorithm>

#include "game/core/tags.h"
#include "game/core/ui_manager.h"
#include "game/expansion/buy_zone.h"
#include "game/expansion/drill_controller.h"
#include "game/expansion/drill_site.h"
#include "game/fuel/oil_generator.h"
#include "game/fuel/petrol_pump_manager.h"
#include "game/fuel/refined_can_generator.h"
#include "game/player/player_controller.h"
#include "game/staff/assistant_controller.h"
#include "game/staff/can_trigger.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision_shapes.h"
#include "platform/ui/button.h"

namespace app {
namespace {

namespace tags = game::tags;

bool IsBuyTag(std::string_view tag) {
  return tag == tags::kBuyPumpMachine || tag == tags::kBuyRefiner || tag == tags::kBuyPetrolStation;
}

// The object's trigger volume, if it has an enabled one.
std::optional<platform::Aabb> TriggerBounds(const std::vector<const platform::Collider*>& colliders) {
  for (const platform::Collider* collider : colliders) {
    if (collider->enabled() && collider->isTrigger()) return platform::BoundsOf(collider->WorldShape());
  }
  return std::nullopt;
}

}  // namespace

bool Zone::Holds(platform::Vec2 ground, float margin) const {
  // A small zone keeps the middle half of it, so there is still room to stand in.
  const float mx = std::min(margin, (bounds.max.x - bounds.min.x) * 0.25f);
  const float mz = std::min(margin, (bounds.max.z - bounds.min.z) * 0.25f);
  return ground.x >= bounds.min.x + mx && ground.x <= bounds.max.x - mx && ground.y >= bounds.min.z + mz &&
         ground.y <= bounds.max.z - mz;
}

void SiteRoles::Clear() {
  player = nullptr;
  ui = nullptr;
  oilPumps.clear();
  refinerIntakes.clear();
  refinedPickUps.clear();
  petrolPumps.clear();
  cash.clear();
  buyZones.clear();
  managerZones.clear();
  drillSites.clear();
  trashCans.clear();
  drillingRigs.clear();
  assistants.clear();
  panelButtons.clear();
}

const PanelButton* SiteRoles::Button(std::string_view operation) const {
  for (const PanelButton& button : panelButtons)
    if (button.operation == operation) return &button;
  return nullptr;
}

SiteRoles ReadSiteRoles(const platform::Scene& scene) {
  SiteRoleReader reader;
  return reader.Read(scene);
}

const SiteRoles& SiteRoleReader::Read(const platform::Scene& scene) {
  const std::uint64_t madeUp = scene.structureStampOf(&SiteRoleReader::OffersMoreThanCash);
  const std::uint64_t cashMadeUp = scene.structureStampOf(&SiteRoleReader::IsCash);
  if (&scene != scene_ || --framesToWalk_ <= 0) {
    framesToWalk_ = kWalkEvery;
    if (&scene != scene_ || madeUp != walkedStamp_)
      Walk(scene, madeUp, cashMadeUp);
    else if (cashMadeUp != cashWalkedStamp_)
      WalkForCash(scene, cashMadeUp);
  }
  bool changed = false;
  if (madeUp != readStamp_ || cashMadeUp != cashReadStamp_) {
    readStamp_ = madeUp;
    cashReadStamp_ = cashMadeUp;
    Refresh(candidates_);
    Refresh(bundles_);
    changed = true;
  }
  for (Candidate& candidate : candidates_) {
    if (!candidate.live) continue;
    changed = ReadZone(candidate) || changed;
    for (RoleComponent& part : PartsOf(*candidate.live).roles) {
      bool shown = true;
      if (part.role == Role::Rig)
        shown = static_cast<const game::DrillController*>(part.component)->isCanDrill();
      if (part.role == Role::Button)
        shown = static_cast<const platform::Button*>(part.component)->interactable;
      changed = changed || shown != part.shown;
      part.shown = shown;
    }
  }
  for (Candidate& bundle : bundles_)
    if (bundle.live) changed = ReadZone(bundle) || changed;
  if (changed) PutTogether();
  return roles_;
}

// A zone's volume is worked out again only when its object has moved.
bool SiteRoleReader::ReadZone(Candidate& candidate) {
  if (candidate.zoneKind == ZoneKind::None) return false;
  const std::uint64_t stamp = candidate.live->transform().poseStamp();
  if (candidate.poseStamp == stamp) return false;
  candidate.poseStamp = stamp;
  candidate.zoneBounds = TriggerBounds(PartsOf(*candidate.live).colliders);
  return true;
}

void SiteRoleReader::Walk(const platform::Scene& scene, std::uint64_t stamp, std::uint64_t cashStamp) {
  scene_ = &scene;
  walkedStamp_ = stamp;
  cashWalkedStamp_ = cashStamp;
  readStamp_ = 0;
  candidates_.clear();
  bundles_.clear();
  scene.ForEachRoot([this](platform::GameObject& root) { Collect(root); });
}

void SiteRoleReader::Collect(platform::GameObject& object) {
  if (object.isMarkedForDestroy()) return;
  const Parts& parts = PartsOf(object);
  // A cash zone goes with the bundles, so that they can be found again on their own.
  const ZoneKind zoneKind = parts.zoneKind == ZoneKind::Cash ? ZoneKind::None : parts.zoneKind;
  if (zoneKind != ZoneKind::None || !parts.roles.empty())
    candidates_.push_back(
        {.object = platform::Ref<platform::GameObject>(object), .zoneKind = zoneKind, .zoneBounds = {}});
  if (parts.zoneKind == ZoneKind::Cash) AddBundle(object);
  const platform::Transform& transform = object.transform();
  for (std::size_t i = 0; i < transform.childCount(); ++i) Collect(transform.GetChild(i)->gameObject());
}

void SiteRoleReader::WalkForCash(const platform::Scene& scene, std::uint64_t cashStamp) {
  cashWalkedStamp_ = cashStamp;
  cashReadStamp_ = 0;
  bundles_.clear();
  scene.ForEachRoot([this](platform::GameObject& root) { CollectCash(root); });
}

void SiteRoleReader::CollectCash(platform::GameObject& object) {
  if (object.isMarkedForDestroy()) return;
  if (IsCash(object)) AddBundle(object);
  const platform::Transform& transform = object.transform();
  for (std::size_t i = 0; i < transform.childCount(); ++i) CollectCash(transform.GetChild(i)->gameObject());
}

void SiteRoleReader::AddBundle(platform::GameObject& object) {
  bundles_.push_back(
      {.object = platform::Ref<platform::GameObject>(object), .zoneKind = ZoneKind::Cash, .zoneBounds = {}});
}

SiteRoleReader::ZoneKind SiteRoleReader::ZoneKindOf(std::string_view tag) {
  return tag == tags::kPickNormalCans    ? ZoneKind::OilPump
         : tag == tags::kRefiner         ? ZoneKind::RefinerIntake
         : tag == tags::kPickCansRefiner ? ZoneKind::RefinedPickUp
         : tag == tags::kPetrolStation   ? ZoneKind::PetrolPump
         : tag == tags::kCash            ? ZoneKind::Cash
         : IsBuyTag(tag)                 ? ZoneKind::Buy
         : tag == tags::kManager         ? ZoneKind::Manager
         : tag == tags::kDrillArea       ? ZoneKind::DrillSite
         : tag == tags::kTrashcan        ? ZoneKind::Trash
                                         : ZoneKind::None;
}

std::optional<SiteRoleReader::Role> SiteRoleReader::RoleOf(platform::Component* component) {
  return platform::ComponentCast<game::PlayerController>(component)      ? std::optional(Role::Player)
         : platform::ComponentCast<game::UiManager>(component)           ? std::optional(Role::Ui)
         : platform::ComponentCast<game::AssistantController>(component) ? std::optional(Role::Assistant)
         : platform::ComponentCast<game::DrillController>(component)     ? std::optional(Role::Rig)
         : platform::ComponentCast<platform::Button>(component)          ? std::optional(Role::Button)
                                                                         : std::nullopt;
}

void SiteRoleReader::FindParts(const platform::GameObject& object, Parts& parts) {
  parts.zoneKind = ZoneKindOf(object.tag);
  for (const auto& owned : object.components()) {
    platform::Component* component = owned.get();
    if (const std::optional<Role> role = RoleOf(component)) parts.roles.push_back({*role, component});
    if (parts.zoneKind == ZoneKind::None) continue;
    if (const auto* collider = platform::ComponentCast<platform::Collider>(component))
      parts.colliders.push_back(collider);
  }
}

// Asked for every object of every changed subtree, so it gathers nothing.
bool SiteRoleReader::OffersMoreThanCash(const platform::GameObject& object) {
  const ZoneKind kind = ZoneKindOf(object.tag);
  if (kind != ZoneKind::None && kind != ZoneKind::Cash) return true;
  return std::ranges::any_of(object.components(),
                             [](const auto& owned) { return RoleOf(owned.get()).has_value(); });
}

bool SiteRoleReader::IsCash(const platform::GameObject& object) {
  return object.tag == tags::kCash;
}

// After a change among the objects that can hold a role: which candidates are live, what their objects hold
// now and the stations of their zones.
void SiteRoleReader::Refresh(std::vector<Candidate>& candidates) {
  for (Candidate& candidate : candidates) {
    platform::GameObject* object = candidate.object.Get();
    candidate.live = object && object->isLive() ? object : nullptr;
    if (!candidate.live) continue;
    switch (candidate.zoneKind) {
      case ZoneKind::OilPump:
        candidate.station = object->GetComponent<game::OilGenerator>();
        break;
      case ZoneKind::RefinerIntake:
      case ZoneKind::RefinedPickUp:
        candidate.station = object->GetComponentInParent<game::RefinedCanGenerator>();
        break;
      case ZoneKind::PetrolPump:
        candidate.station = object->GetComponent<game::PetrolPumpManager>();
        break;
      case ZoneKind::Buy:
        candidate.station = object->GetComponent<game::Specifications>();
        break;
      case ZoneKind::Manager:
        candidate.station = object->GetComponent<game::CanTrigger>();
        break;
      case ZoneKind::DrillSite:
        candidate.station = object->GetComponent<game::DrillSpecification>();
        break;
      default:
        candidate.station = nullptr;
        break;
    }
  }
}

void SiteRoleReader::PutTogether() {
  roles_.Clear();
  for (const Candidate& candidate : candidates_) {
    if (!candidate.live) continue;
    for (const RoleComponent& part : PartsOf(*candidate.live).roles) {
      switch (part.role) {
        case Role::Player:
          if (!roles_.player) roles_.player = static_cast<game::PlayerController*>(part.component);
          break;
        case Role::Ui:
          if (!roles_.ui) roles_.ui = static_cast<game::UiManager*>(part.component);
          break;
        case Role::Assistant:
          roles_.assistants.push_back(static_cast<game::AssistantController*>(part.component));
          break;
        case Role::Rig:
          if (part.shown) roles_.drillingRigs.push_back(static_cast<game::DrillController*>(part.component));
          break;
        case Role::Button:
          if (part.shown) AddPanelButton(*static_cast<platform::Button*>(part.component));
          break;
      }
    }
    if (candidate.zoneBounds) AddZone(candidate, Zone{candidate.live, *candidate.zoneBounds});
  }
  for (const Candidate& bundle : bundles_)
    if (bundle.live && bundle.zoneBounds) AddZone(bundle, Zone{bundle.live, *bundle.zoneBounds});
}

void SiteRoleReader::AddPanelButton(platform::Button& button) {
  for (const platform::ButtonBinding& binding : button.bindings())
    if (platform::Component* target = binding.target.Get();
        target && platform::ComponentCast<game::UiManager>(target))
      roles_.panelButtons.push_back({&button, binding.operation});
}

void SiteRoleReader::AddZone(const Candidate& candidate, const Zone& zone) {
  platform::Component* station = candidate.station;
  switch (candidate.zoneKind) {
    case ZoneKind::OilPump:
      if (station) roles_.oilPumps.push_back({static_cast<game::OilGenerator*>(station), zone});
      break;
    case ZoneKind::RefinerIntake:
      if (station) roles_.refinerIntakes.push_back({static_cast<game::RefinedCanGenerator*>(station), zone});
      break;
    case ZoneKind::RefinedPickUp:
      if (station) roles_.refinedPickUps.push_back({static_cast<game::RefinedCanGenerator*>(station), zone});
      break;
    case ZoneKind::PetrolPump:
      if (station) roles_.petrolPumps.push_back({static_cast<game::PetrolPumpManager*>(station), zone});
      break;
    case ZoneKind::Cash:
      roles_.cash.push_back({zone.object, zone.bounds});
      break;
    case ZoneKind::Buy:
      if (station) roles_.buyZones.push_back({static_cast<game::Specifications*>(station), zone});
      break;
    case ZoneKind::Manager:
      if (station) roles_.managerZones.push_back(zone);
      break;
    case ZoneKind::DrillSite:
      if (station)
        roles_.drillSites.push_back({zone, static_cast<game::DrillSpecification*>(station)->unlockId});
      break;
    case ZoneKind::Trash:
      roles_.trashCans.push_back(zone);
      break;
    case ZoneKind::None:
      break;
  }
}

float ReachHeight(const game::PlayerController& player) {
  float top = player.transform().position().y;
  player.gameObject().ForEachComponent<platform::Collider>([&top](const platform::Collider& collider) {
    if (!collider.isTrigger()) top = std::max(top, platform::BoundsOf(collider.WorldShape()).max.y);
  });
  return top;
}

platform::Vec2 GroundOf(const platform::GameObject& object) {
  const platform::Vec3 p = object.transform().position();
  return {p.x, p.z};
}

}  // namespace app
