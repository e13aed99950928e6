// One walk over the live part of the scene, sorting what it meets into the roles a player cares for.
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

bool IsZoneTag(std::string_view tag) {
  return tag == tags::kPickNormalCans || tag == tags::kRefiner || tag == tags::kPickCansRefiner ||
         tag == tags::kPetrolStation || tag == tags::kCash || IsBuyTag(tag) || tag == tags::kManager ||
         tag == tags::kDrillArea || tag == tags::kTrashcan;
}

// The object's trigger volume, if it has an enabled one.
std::optional<Zone> TriggerZone(platform::GameObject& object) {
  for (const platform::Collider* collider : object.GetComponents<platform::Collider>()) {
    if (collider->enabled() && collider->isTrigger())
      return Zone{&object, platform::BoundsOf(collider->WorldShape())};
  }
  return std::nullopt;
}

constexpr std::uint64_t kNoStamp = ~std::uint64_t{0};

// Whether the object can hold a role at all, shown or not.
bool MayHoldRole(const platform::GameObject& object) {
  if (IsZoneTag(object.tag)) return true;
  for (const auto& owned : object.components()) {
    platform::Component* component = owned.get();
    if (platform::ComponentCast<game::PlayerController>(component) ||
        platform::ComponentCast<game::UiManager>(component) ||
        platform::ComponentCast<game::AssistantController>(component) ||
        platform::ComponentCast<game::DrillController>(component) ||
        platform::ComponentCast<platform::Button>(component))
      return true;
  }
  return false;
}

// Shown, with every parent, and not on its way out.
bool IsLive(const platform::GameObject& object) {
  for (const platform::GameObject* o = &object; o;
       o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr)
    if (!o->activeSelf() || o->isMarkedForDestroy()) return false;
  return true;
}

void CollectCandidates(platform::GameObject& object, std::vector<SiteRoleReader::Candidate>& into) {
  if (object.isMarkedForDestroy()) return;
  if (MayHoldRole(object)) into.push_back({object, kNoStamp, std::nullopt});
  const platform::Transform& transform = object.transform();
  for (std::size_t i = 0; i < transform.childCount(); ++i)
    CollectCandidates(transform.GetChild(i)->gameObject(), into);
}

class RoleReader {
 public:
  explicit RoleReader(SiteRoles& roles) : roles_(roles) {}

  void Visit(platform::GameObject& object) {
    if (!object.activeSelf() || object.isMarkedForDestroy()) return;
    ReadObject(object, IsZoneTag(object.tag) ? TriggerZone(object) : std::nullopt);
    const platform::Transform& transform = object.transform();
    for (std::size_t i = 0; i < transform.childCount(); ++i) Visit(transform.GetChild(i)->gameObject());
  }

  // `zone` is the object's trigger volume, for an object tagged as a zone.
  void ReadObject(platform::GameObject& object, const std::optional<Zone>& zone) {
    for (const auto& owned : object.components()) {
      platform::Component* component = owned.get();
      if (auto* player = platform::ComponentCast<game::PlayerController>(component); player && !roles_.player)
        roles_.player = player;
      else if (auto* ui = platform::ComponentCast<game::UiManager>(component); ui && !roles_.ui)
        roles_.ui = ui;
      else if (auto* assistant = platform::ComponentCast<game::AssistantController>(component))
        roles_.assistants.push_back(assistant);
      else if (auto* rig = platform::ComponentCast<game::DrillController>(component);
               rig && rig->isCanDrill())
        roles_.drillingRigs.push_back(rig);
      else if (auto* button = platform::ComponentCast<platform::Button>(component);
               button && button->interactable)
        ReadButton(*button);
    }
    if (zone) ReadZone(object, *zone);
  }

 private:
  void ReadButton(platform::Button& button) {
    for (const platform::ButtonBinding& binding : button.bindings())
      if (platform::Component* target = binding.target.Get();
          target && platform::ComponentCast<game::UiManager>(target))
        roles_.panelButtons.push_back({&button, binding.operation});
  }

  void ReadZone(platform::GameObject& object, const Zone& zone) {
    const std::string_view tag = object.tag;
    if (tag == tags::kPickNormalCans) {
      if (auto* pump = object.GetComponent<game::OilGenerator>()) roles_.oilPumps.push_back({pump, zone});
    } else if (tag == tags::kRefiner) {
      if (auto* refiner = object.GetComponentInParent<game::RefinedCanGenerator>())
        roles_.refinerIntakes.push_back({refiner, zone});
    } else if (tag == tags::kPickCansRefiner) {
      if (auto* refiner = object.GetComponentInParent<game::RefinedCanGenerator>())
        roles_.refinedPickUps.push_back({refiner, zone});
    } else if (tag == tags::kPetrolStation) {
      if (auto* pump = object.GetComponent<game::PetrolPumpManager>())
        roles_.petrolPumps.push_back({pump, zone});
    } else if (tag == tags::kCash) {
      roles_.cash.push_back({&object, zone.bounds});
    } else if (IsBuyTag(tag)) {
      if (auto* terms = object.GetComponent<game::Specifications>()) roles_.buyZones.push_back({terms, zone});
    } else if (tag == tags::kManager) {
      if (object.GetComponent<game::CanTrigger>()) roles_.managerZones.push_back(zone);
    } else if (tag == tags::kDrillArea) {
      if (auto* site = object.GetComponent<game::DrillSpecification>())
        roles_.drillSites.push_back({zone, site->unlockId});
    } else if (tag == tags::kTrashcan) {
      roles_.trashCans.push_back(zone);
    }
  }

  SiteRoles& roles_;
};

}  // namespace

bool Zone::Holds(platform::Vec2 ground, float margin) const {
  // A small zone keeps the middle half of it, so there is still room to stand in.
  const float mx = std::min(margin, (bounds.max.x - bounds.min.x) * 0.25f);
  const float mz = std::min(margin, (bounds.max.z - bounds.min.z) * 0.25f);
  return ground.x >= bounds.min.x + mx && ground.x <= bounds.max.x - mx && ground.y >= bounds.min.z + mz &&
         ground.y <= bounds.max.z - mz;
}

const PanelButton* SiteRoles::Button(std::string_view operation) const {
  for (const PanelButton& button : panelButtons)
    if (button.operation == operation) return &button;
  return nullptr;
}

SiteRoles ReadSiteRoles(const platform::Scene& scene) {
  SiteRoles roles;
  RoleReader reader(roles);
  for (platform::GameObject* root : scene.Roots()) reader.Visit(*root);
  return roles;
}

SiteRoles SiteRoleReader::Read(const platform::Scene& scene) {
  if (&scene != scene_ || --framesToWalk_ <= 0) {
    scene_ = &scene;
    framesToWalk_ = kWalkEvery;
    candidates_.clear();
    for (platform::GameObject* root : scene.Roots()) CollectCandidates(*root, candidates_);
  }
  SiteRoles roles;
  RoleReader reader(roles);
  for (Candidate& candidate : candidates_) {
    platform::GameObject* object = candidate.object.Get();
    if (!object || !IsLive(*object)) continue;
    // A zone's volume is worked out again only when its object has moved.
    if (IsZoneTag(object->tag) && candidate.poseStamp != object->transform().poseStamp()) {
      candidate.poseStamp = object->transform().poseStamp();
      const std::optional<Zone> zone = TriggerZone(*object);
      candidate.zoneBounds = zone ? std::optional(zone->bounds) : std::nullopt;
    }
    reader.ReadObject(
        *object, candidate.zoneBounds ? std::optional(Zone{object, *candidate.zoneBounds}) : std::nullopt);
  }
  return roles;
}

float ReachHeight(const game::PlayerController& player) {
  float top = player.transform().position().y;
  for (const platform::Collider* collider : player.gameObject().GetComponents<platform::Collider>())
    if (!collider->isTrigger()) top = std::max(top, platform::BoundsOf(collider->WorldShape()).max.y);
  return top;
}

platform::Vec2 GroundOf(const platform::GameObject& object) {
  const platform::Vec3 p = object.transform().position();
  return {p.x, p.z};
}

}  // namespace app
