// A hired assistant: a carrier that walks the carry loop on its own. Its navigation agent takes it
// to one of four waypoints (oil pump, refiner intake, refined-can bench, petrol pump); walking into
// a station's work zone starts that station's routine, and the end of each of the routine's passes
// sends it on to the next waypoint. It has no counter label and never uses the trash can.
#pragma once

#include <string_view>
#include <vector>

#include "game/carrying/carrier.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "platform/graphics/animator.h"
#include "platform/navigation/nav_agent.h"
#include "platform/physics/collider.h"

namespace game {

class AssistantController : public platform::Behaviour<AssistantController, Carrier> {
 public:
  static constexpr std::string_view kTypeName = "AssistantController";
  static constexpr std::string_view kRunParameter = "Run";
  static constexpr Build kBuild{.stackStep = 0.016f, .pickJumpHeight = 0.05f, .throwJumpHeight = 1.5f};

  // In the order of the loop: oil pump, refiner intake, refined-can bench, petrol pump.
  std::vector<platform::Ref<platform::Transform>> waypoints;

  template <class V>
  void Fields(V& v) {
    v("stackSpeed", stackSpeed);
    v("stackPos", stackPos);
    v("carryLimit", carryLimit);
    v("currentCarrying", currentCarrying);
    v("refinerThrowPos", refinerThrowPos);
    v("waypoints", waypoints);
  }
  template <class V>
  static void Operations(V& v) {
    v("GoToOilPump", &AssistantController::GoToOilPump);
    v("GoToRefiner", &AssistantController::GoToRefiner);
    v("GoToCans", &AssistantController::GoToCans);
    v("GoToPump", &AssistantController::GoToPump);
  }

  // Takes its speed and carry limit from the manager once, at hiring, and sets off.
  void Start() override;
  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;

  void GoToOilPump();
  void GoToRefiner();
  void GoToCans();
  void GoToPump();

 protected:
  Build build() const override { return kBuild; }
  void PassEnded(CarryStop stop) override;

 private:
  enum Waypoint { kOilPump, kRefiner, kRefinedCans, kPetrolPump };
  void GoTo(Waypoint waypoint);

  platform::Ref<platform::Animator> animator;
  platform::Ref<platform::NavAgent> navAgent;
};

}  // namespace game
