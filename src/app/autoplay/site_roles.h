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
#include "platform/core/object_memo.h"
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
class Collider;
class Component;
}  // namespace platform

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
  // Empty, keeping the lists' room.
  void Clear();
};

SiteRoles ReadSiteRoles(const platform::Scene& scene);

// The same roles, read every frame at a fraction of the cost: a whole walk of the scene every few
// frames keeps the list of the objects that can hold a role (shown or not); between walks only
// those are looked at, so an object made meanwhile (a bundle just paid) is seen at the next walk.
// A walk is skipped while the make-up of the scene's objects that can hold a role stays as it was:
// cans made, carried and used up do not count; when only bundles changed, the walk looks for cash
// alone. What each of those objects offers is worked out
// again only when their make-up changes (shown, hidden, made, destroyed) and a zone's volume only
// when it moves; the roles are put together again only when one of these, a rig's drill state or
// a button's, has changed.
class SiteRoleReader {
 public:
  static constexpr int kWalkEvery = 15;

  // The roles now; the reference holds until the next call.
  const SiteRoles& Read(const platform::Scene& scene);
  // The same, with every object made since the last walk: as a whole walk would find them.
  const SiteRoles& ReadNow(const platform::Scene& scene) {
    framesToWalk_ = 0;
    return Read(scene);
  }

 private:
  enum class ZoneKind : std::uint8_t {
    None,
    OilPump,
    RefinerIntake,
    RefinedPickUp,
    PetrolPump,
    Cash,
    Buy,
    Manager,
    DrillSite,
    Trash
  };
  enum class Role : std::uint8_t { Player, Ui, Assistant, Rig, Button };
  struct RoleComponent {
    Role role;
    platform::Component* component;
    bool shown = false;  // a rig that can be drilled, a button that can be pressed, when last read
  };
  // What an object offers, from its tag and components.
  struct Parts {
    ZoneKind zoneKind = ZoneKind::None;
    std::vector<RoleComponent> roles;
    std::vector<const platform::Collider*> colliders;  // of a zone
  };
  struct Candidate {
    platform::Ref<platform::GameObject> object;
    ZoneKind zoneKind = ZoneKind::None;
    // Found again when the scene's make-up changes: the object while it is live and the station
    // its zone belongs to.
    platform::GameObject* live = nullptr;
    platform::Component* station = nullptr;
    // The zone's trigger volume, as of the object's pose stamp `poseStamp`.
    std::uint64_t poseStamp = ~std::uint64_t{0};
    std::optional<platform::Aabb> zoneBounds;
  };

  // What the walks look for: an object whose tag or components give it a role other than a cash
  // zone, and cash. Bundles come and go far more often than anything else, so a change among them
  // alone is followed by a walk for cash only.
  static bool OffersMoreThanCash(const platform::GameObject& object);
  static ZoneKind ZoneKindOf(std::string_view tag);
  static std::optional<Role> RoleOf(platform::Component* component);
  static bool IsCash(const platform::GameObject& object);
  void Walk(const platform::Scene& scene, std::uint64_t stamp, std::uint64_t cashStamp);
  void Collect(platform::GameObject& object);
  void WalkForCash(const platform::Scene& scene, std::uint64_t cashStamp);
  void CollectCash(platform::GameObject& object);
  void AddBundle(platform::GameObject& object);
  // Whether the candidate's zone has a new volume.
  bool ReadZone(Candidate& candidate);
  static void FindParts(const platform::GameObject& object, Parts& parts);
  Parts& PartsOf(const platform::GameObject& object) { return partsOf_.Of(object, FindParts); }
  void Refresh(std::vector<Candidate>& candidates);
  void PutTogether();
  void AddPanelButton(platform::Button& button);
  void AddZone(const Candidate& candidate, const Zone& zone);

  platform::ObjectMemo<Parts> partsOf_;
  // In the order of a walk: the objects with roles or zones other than cash, and apart the cash
  // zones, so that each of the roles' lists keeps the walk's order.
  std::vector<Candidate> candidates_;
  std::vector<Candidate> bundles_;
  SiteRoles roles_;
  const platform::Scene* scene_ = nullptr;
  // The scene's structure stamps for the objects that offer more than cash and for cash, at the
  // last walk and read.
  std::uint64_t walkedStamp_ = 0;
  std::uint64_t readStamp_ = 0;
  std::uint64_t cashWalkedStamp_ = 0;
  std::uint64_t cashReadStamp_ = 0;
  int framesToWalk_ = 0;
};

// The top of the worker's body: a bundle lying higher cannot be touched by walking onto it.
float ReachHeight(const game::PlayerController& player);

// An object's feet on the ground (x, z).
platform::Vec2 GroundOf(const platform::GameObject& object);

}  // namespace app
