#include "game/staff/assistant_controller.h"

#include <array>
#include <cstddef>

#include "game/core/npc_manager.h"
#include "game/core/tags.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/routines/routine.h"

namespace game {

namespace {

// The four zones an assistant works in, and the routine each starts; every other zone (cash,
// trash can, buy zones, the manager's desk) is the player's alone.
struct WorkZone {
  std::string_view tag;
  platform::Routine (Carrier::*routine)(platform::Ref<platform::GameObject>);
};
constexpr std::array kWorkZones{
    WorkZone{tags::kPickNormalCans, &Carrier::PickNormal},
    WorkZone{tags::kPickCansRefiner, &Carrier::PickRefined},
    WorkZone{tags::kRefiner, &Carrier::ThrowCans},
    WorkZone{tags::kPetrolStation, &Carrier::PlaceCans},
};

const WorkZone* FindWorkZone(std::string_view tag) {
  for (const WorkZone& zone : kWorkZones)
    if (zone.tag == tag) return &zone;
  return nullptr;
}

}  // namespace

void AssistantController::Start() {
  pickOnce = true;
  animator = gameObject().GetComponent<platform::Animator>();
  navAgent = gameObject().GetComponent<platform::NavAgent>();
  navAgent->speed = NPC_Manager::instance->speed;
  carryLimit = NPC_Manager::instance->carryLimit;
  GoToOilPump();
}

void AssistantController::OnTriggerEnter(platform::Collider& other) {
  platform::GameObject& zone = other.gameObject();
  const WorkZone* work = FindWorkZone(zone.tag);
  if (!work) return;
  colliding = true;
  animator->SetBool(kRunParameter, false);
  StartRoutine((this->*work->routine)(zone));
}

void AssistantController::OnTriggerExit(platform::Collider& other) {
  if (!FindWorkZone(other.gameObject().tag)) return;
  colliding = false;
  pickOnce = true;
}

void AssistantController::GoToOilPump() {
  GoTo(kOilPump);
}
void AssistantController::GoToRefiner() {
  GoTo(kRefiner);
}
void AssistantController::GoToCans() {
  GoTo(kRefinedCans);
}
void AssistantController::GoToPump() {
  GoTo(kPetrolPump);
}

// The loop needs all four waypoints; one the scene left out keeps the assistant on its way to the
// last one it had.
void AssistantController::GoTo(Waypoint waypoint) {
  animator->SetBool(kRunParameter, true);
  const auto index = static_cast<std::size_t>(waypoint);
  if (index >= waypoints.size()) return;
  navAgent->SetDestination(waypoints[index]->position());
}

// Each pass ends by sending the assistant on, whether or not it moved a can: it stays at a station
// only as long as one sweep takes.
void AssistantController::PassEnded(CarryStop stop) {
  switch (stop) {
    case CarryStop::OilPump:
      GoToRefiner();
      break;
    case CarryStop::Refiner:
      GoToCans();
      break;
    case CarryStop::RefinedOutput:
      GoToPump();
      break;
    case CarryStop::PetrolPump:
      GoToOilPump();
      break;
  }
}

}  // namespace game
