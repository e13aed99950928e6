#include "game/customers/ai_controller.h"

#include "game/core/game_manager.h"
#include "game/core/tags.h"
#include "game/fuel/petrol_pump_manager.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/scene/scene.h"

namespace game {

using platform::GameObject;
using platform::Ref;
using platform::Routine;

void AI_Controller::Start() {
  once = true;
  rb = gameObject().GetComponent<platform::Rigidbody>();
  sf = gameObject().GetComponent<platform::PathFollower>();
  sf->speed = moveSpeed;
}

void AI_Controller::Update() {
  CheckRay();
}

// Runs in every frame, also while the car stands at a pump: a car there stays only while its ray
// meets something that is not a car, and otherwise sets off although its filling goes on.
void AI_Controller::CheckRay() {
  const auto hit =
      scene().physics().RayCast(transform().position() + kRayOffset, transform().right(), kRayLength);
  if (!hit) {
    sf->speed = moveSpeed;
    return;
  }
  if (hit->collider->gameObject().tag == tags::kCar) {
    once = true;
    sf->speed = 0.0f;
  }
}

void AI_Controller::OnTriggerEnter(platform::Collider& other) {
  GameObject& zone = other.gameObject();
  if (zone.tag == tags::kStop && fillAmount->fillAmount() == 0.0f && once) {
    // The pump that a "Stop" zone belongs to is on the zone's object or a parent of it.
    PetrolPumpManager& pump = zone.RequireInParent<PetrolPumpManager>();
    if (pump.id == 0) pump.ActivePetrolTrigger();
    once = false;
    stopped = true;
    sf->speed = 0.0f;
    StartRoutine(Fill(zone));
    zone.RequireInParent<PetrolPumpManager>().MoveNozzle();
  }
  if (zone.tag == tags::kUnFill) fillAmount->SetFillAmount(0.0f);
}

Routine AI_Controller::Fill(Ref<GameObject> other) {
  const Ref<PetrolPumpManager> pump = other->RequireInParent<PetrolPumpManager>();
  while (fillAmount->fillAmount() <= kFullGauge) {
    if (pump->fill->fillAmount() > kPumpGaugeNeeded) {
      for (int step = 0; step < kFillSteps; ++step) {
        fillAmount->SetFillAmount(fillAmount->fillAmount() + kFillStep);
        co_await platform::WaitSeconds(kFillStepSeconds);
      }
      pump->DecreaseTank();
      pump->DecreaseAmount();
      pump->MoveNozzleBack();
      UseCan(*pump);
      PayCashBundle();
      stopped = false;
      sf->speed = moveSpeed;
      other->RequireInParent<PetrolPumpManager>().InActivePetrolTrigger();
    }
    co_await platform::NextFrame();
  }
}

void AI_Controller::UseCan(PetrolPumpManager& pump) {
  // In play a fill always finds a delivered can; an empty list is treated like a can that is gone,
  // so the car still pays and the pump's count stays true to the cans it holds.
  if (pump.cans.empty()) return;
  const Ref<GameObject> can = pump.cans.back();
  if (!can) return;
  pump.scene().Destroy(*can);
  pump.cans.pop_back();
  --pump.currentIndex;
}

void AI_Controller::PayCashBundle() {
  GameManager::instance->PlaceCashBundle();
}

}  // namespace game
