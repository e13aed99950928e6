// The player worker: the joystick drives its velocity each physics step, it turns to face its
// travel and plays its run animation each frame, and walking into a zone starts the work that
// the zone's tag stands for. It is a carrier with a counter label over its head, and it pays
// buy zones off; drilling and the upgrade panel are filled in by their own features, and here
// they are the entry points the zones call.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/carrying/carrier.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "platform/graphics/animator.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/routines/routine.h"
#include "platform/ui/joystick.h"
#include "platform/ui/ui_graphics.h"

namespace game {

class PlayerController : public platform::Behaviour<PlayerController, Carrier> {
 public:
  static constexpr std::string_view kTypeName = "PlayerController";
  static constexpr std::string_view kRunParameter = "Run";
  // Below this joystick deflection the worker still creeps but keeps its facing and stands.
  static constexpr float kTurnThreshold = 0.1f;
  // How far a collected bundle flies above the worker's feet, and for how long.
  static constexpr float kCashFlightLift = 0.2f;
  static constexpr float kCashFlightSeconds = 0.3f;
  static constexpr Build kBuild{.stackStep = 0.817f, .pickJumpHeight = 1.0f, .throwJumpHeight = 3.0f};
  static constexpr float kCounterSeconds = 0.5f;
  // A buy zone is paid off in equal steps, each shown by a bundle thrown onto the zone.
  static constexpr std::int32_t kPayStep = 100;
  static constexpr float kPaySeconds = 0.1f;
  static constexpr float kPayThrowLift = 0.2f;
  static constexpr float kPayThrowHeight = 1.0f;
  static constexpr float kPayThrowSeconds = 0.3f;

  platform::Ref<platform::Joystick> joystick;
  float speed = 0.0f;
  platform::Ref<platform::GameObject> textPanel;
  platform::Ref<platform::Text> currentText;
  platform::Ref<platform::Text> totalText;
  // How long the worker stands on a buy zone before it starts paying, so a step across one on
  // the way elsewhere pays nothing; 0 pays from the moment of entry.
  float buyWaitSeconds = 0.0f;

  template <class V>
  void Fields(V& v) {
    v("joystick", joystick);
    v("speed", speed);
    v("refinerThrowPos", refinerThrowPos);
    v("stackSpeed", stackSpeed);
    v("stackPos", stackPos);
    v("carryLimit", carryLimit);
    v("currentCarrying", currentCarrying);
    v("textPanel", textPanel);
    v("currentText", currentText);
    v("totalText", totalText);
    v("buyWaitSeconds", buyWaitSeconds);
  }

  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;

  // The completion of a collected bundle's flight.
  void CollectCash(platform::Ref<platform::GameObject> bundle);

  // The work the zones start besides carrying; each gets the zone's object.
  void EnterBuyZone(platform::GameObject& zone);
  // Pays the zone off in steps while the worker stands in it, then opens `objectToUnlock`.
  platform::Routine Buy(platform::Ref<platform::GameObject> zone,
                        platform::Ref<platform::GameObject> objectToUnlock);
  void EnterDrillArea(platform::GameObject& zone);
  void EnterManagerZone(platform::GameObject& zone);
  void LeaveManagerZone(platform::GameObject& zone);

 protected:
  Build build() const override { return kBuild; }
  void ShowCounter() override;
  void HideCounter() override;
  void ShowCount(bool punch) override;
  void PassEnded(CarryStop stop) override;

 private:
  void CollectCashBundle(platform::GameObject& bundle);

  platform::Vec3 direction{0.0f};
  // The buy zone the worker is standing on, while it is, and how many times one was entered: a
  // wait ended by a later entry leaves the paying to that entry's routine.
  platform::Ref<platform::GameObject> buyZoneUnderfoot;
  int buyZoneEntries = 0;
  platform::Ref<platform::Rigidbody> rb;
  platform::Ref<platform::Animator> animator;
};

}  // namespace game
