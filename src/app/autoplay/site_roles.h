// What a scene offers a player, found by component class and tag (never by object name): the worker,
// the stations of the fuel chain with their zones, the cash on the pile, the buy zones, the manager's
// desk, the drill sites and rigs, and the upgrade panel's buttons. Read afresh whenever it is needed,
// so objects that appear later (an unlocked pump, a new bundle) are seen at once. Reading changes
// nothing in the scene.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/physics/aabb.h"
#include "platform/scene/scene.h"

namespace game {
class AssistantController;
class Carrier;
class DrillController;
class OilGenerator;
class PetrolPumpManager;
class PlayerController;
class RefinedCanGenerator;
class Specifications;
class UiManager;
}  // namespace game

namespace platform {
class Button;
}

namespace app {

// A trigger volume the worker walks into, seen from above.
struct Zone {
  platform::GameObject* object = nullptr;
  platform::Aabb bounds;

  platform::Vec2 centre() const {
    return {(bounds.min.x + bounds.max.x) * 0.5f, (bounds.min.z + bounds.max.z) * 0.5f};
  }
  // Whether a ground point (x, z) lies inside, at least `margin` (at most a quarter of the zone's
  // width) from every side.
  bool Holds(platform::Vec2 ground, float margin) const;
};

template <class Station>
struct StationZone {
  Station* station = nullptr;
  Zone zone;
};

struct BuyZone {
  game::Specifications* terms = nullptr;
  Zone zone;
};

struct DrillSite {
  Zone zone;
  int drillId = 0;
};

struct CashBundle {
  platform::GameObject* object = nullptr;
  platform::Aabb bounds;
};

// A button of the upgrade panel, by the operation it calls ("HireAssistant", "CloseUpgradePanel").
struct PanelButton {
  platform::Button* button = nullptr;
  std::string_view operation;
};

struct SiteRoles {
  game::PlayerController* player = nullptr;
  game::UiManager* ui = nullptr;
  std::vector<StationZone<game::OilGenerator>> oilPumps;
  std::vector<StationZone<game::RefinedCanGenerator>> refinerIntakes;
  std::vector<StationZone<game::RefinedCanGenerator>> refinedPickUps;
  std::vector<StationZone<game::PetrolPumpManager>> petrolPumps;
  std::vector<CashBundle> cash;
  std::vector<BuyZone> buyZones;  // the ones on offer now
  std::vector<Zone> managerZones;
  std::vector<DrillSite> drillSites;
  std::vector<Zone> trashCans;
  std::vector<game::DrillController*> drillingRigs;  // shown and not yet drilled
  std::vector<game::AssistantController*> assistants;
  std::vector<PanelButton> panelButtons;  // only while the panel is open

  const PanelButton* Button(std::string_view operation) const;
};

SiteRoles ReadSiteRoles(const platform::Scene& scene);

// The same roles, read every frame at a fraction of the cost: a whole walk of the scene every few
// frames keeps the list of the objects that can hold a role (shown or not); between walks only
// those are looked at, so an object made meanwhile (a bundle just paid) is seen at the next walk.
class SiteRoleReader {
 public:
  static constexpr int kWalkEvery = 15;

  struct Candidate {
    platform::Ref<platform::GameObject> object;
    std::uint64_t poseStamp = 0;  // of the object's transform when `zoneBounds` was worked out
    std::optional<platform::Aabb> zoneBounds;
  };

  SiteRoles Read(const platform::Scene& scene);

 private:
  std::vector<Candidate> candidates_;
  const platform::Scene* scene_ = nullptr;
  int framesToWalk_ = 0;
};

// The top of the worker's body: a bundle lying higher cannot be touched by walking onto it.
float ReachHeight(const game::PlayerController& player);

// An object's feet on the ground (x, z).
platform::Vec2 GroundOf(const platform::GameObject& object);

}  // namespace app
