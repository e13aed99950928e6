// The player worker: the joystick drives its velocity each physics step, it turns to face its
// travel and plays its run animation each frame, and walking into a zone starts the work that
// the zone's tag stands for. The carry stack's routines, buying, drilling and the upgrade panel
// are filled in by their own features; here they are the entry points the zones call.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/animator.h"
#include "platform/collider.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/joystick.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/rigidbody.h"
#include "platform/routine.h"
#include "platform/transform.h"
#include "platform/ui_graphics.h"

namespace game {

class PlayerController : public platform::Behaviour<PlayerController> {
 public:
  static constexpr std::string_view kTypeName = "PlayerController";
  static constexpr std::string_view kRunParameter = "Run";
  // Below this joystick deflection the worker still creeps but keeps its facing and stands.
  static constexpr float kTurnThreshold = 0.1f;
  // How far a collected bundle flies above the worker's feet, and for how long.
  static constexpr float kCashFlightLift = 0.2f;
  static constexpr float kCashFlightSeconds = 0.3f;

  platform::Ref<platform::Joystick> joystick;
  float speed = 0.0f;
  platform::Ref<platform::Transform> refinerThrowPos;
  std::vector<platform::Ref<platform::GameObject>> stackedNormalCans;
  std::vector<platform::Ref<platform::GameObject>> stackedRefinedCans;
  float stackSpeed = 0.0f;
  platform::Ref<platform::Transform> stackPos;
  std::int32_t carryLimit = 0;
  std::int32_t currentCarrying = 0;
  platform::Ref<platform::GameObject> textPanel;
  platform::Ref<platform::Text> currentText;
  platform::Ref<platform::Text> totalText;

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
  }

  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;

  // The completion of a collected bundle's flight.
  void CollectCash(platform::Ref<platform::GameObject> bundle);

  // The work the zones start; each gets the zone's object.
  platform::Routine Buy(platform::Ref<platform::GameObject> zone);
  platform::Routine PickNormal(platform::Ref<platform::GameObject> zone);
  platform::Routine PickRefined(platform::Ref<platform::GameObject> zone);
  platform::Routine ThrowCans(platform::Ref<platform::GameObject> zone);
  platform::Routine PlaceCans(platform::Ref<platform::GameObject> zone);
  platform::Routine Trashcan(platform::Ref<platform::GameObject> zone);
  void EnterDrillArea(platform::GameObject& zone);
  void EnterManagerZone(platform::GameObject& zone);
  void LeaveManagerZone(platform::GameObject& zone);

  bool isColliding() const { return colliding; }
  bool isPickOnce() const { return pickOnce; }

 private:
  void CollectCashBundle(platform::GameObject& bundle);

  platform::Vec3 direction{0.0f};
  platform::Ref<platform::Rigidbody> rb;
  platform::Ref<platform::Animator> animator;
  bool colliding = false;
  bool pickOnce = false;
};

}  // namespace game
