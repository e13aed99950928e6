#include "game/player/player_controller.h"

#include <string>
#include <vector>

#include "game/carrying/label_punch.h"
#include "game/core/game_manager.h"
#include "game/core/tags.h"
#include "game/core/ui_manager.h"
#include "game/core/unlock_manager.h"
#include "game/expansion/buy_zone.h"
#include "game/expansion/drill_site.h"
#include "game/staff/can_trigger.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene.h"
#include "platform/tweens/tween_pool.h"

namespace game {

using platform::GameObject;
using platform::Ref;
using platform::Routine;
using platform::Vec3;

void PlayerController::Start() {
  pickOnce = true;
  rb = gameObject().GetComponent<platform::Rigidbody>();
  animator = gameObject().GetComponent<platform::Animator>();
  currentText->text = std::to_string(currentCarrying);
  totalText->text = "/" + std::to_string(carryLimit);
}

void PlayerController::FixedUpdate() {
  // World axes, not the camera's: the site is seen from a fixed angle.
  direction = platform::kForward * joystick->Vertical() + platform::kRight * joystick->Horizontal();
  const float step = speed * time().fixedDeltaTime;
  rb->velocity = {direction.x * step, rb->velocity.y, direction.z * step};
}

void PlayerController::Update() {
  if (glm::length(joystick->Direction()) > kTurnThreshold) {
    // The model faces its -Z side, with the carry stack on its back, so its forward axis points
    // against the way it walks. Until the first physics step there is no direction to face.
    if (direction != Vec3(0.0f)) {
      const platform::Quat target = platform::LookRotation(-direction, platform::kUp);
      transform().SetRotation(
          platform::SlerpClamped(transform().rotation(), target, time().deltaTime * 100.0f));
    }
    animator->SetBool(kRunParameter, true);
  } else {
    animator->SetBool(kRunParameter, false);
  }
}

void PlayerController::OnTriggerEnter(platform::Collider& other) {
  GameObject& zone = other.gameObject();
  const std::string& tag = zone.tag;
  // Every row is tested; a collider bears one tag, so at most one of them acts.
  if (tag == tags::kDrillArea) EnterDrillArea(zone);
  if (tag == tags::kBuyPumpMachine) EnterBuyZone(zone);
  if (tag == tags::kBuyRefiner) EnterBuyZone(zone);
  if (tag == tags::kBuyPetrolStation) EnterBuyZone(zone);
  if (tag == tags::kPickNormalCans) {
    colliding = true;
    StartRoutine(PickNormal(zone));
  }
  if (tag == tags::kPickCansRefiner) {
    colliding = true;
    StartRoutine(PickRefined(zone));
  }
  if (tag == tags::kRefiner) {
    colliding = true;
    StartRoutine(ThrowCans(zone));
  }
  if (tag == tags::kPetrolStation) {
    colliding = true;
    StartRoutine(PlaceCans(zone));
  }
  if (tag == tags::kCash) CollectCashBundle(zone);
  if (tag == tags::kTrashcan) StartRoutine(Trashcan(zone));
  if (tag == tags::kManager) EnterManagerZone(zone);
}

void PlayerController::OnTriggerExit(platform::Collider& other) {
  GameObject& zone = other.gameObject();
  if (tags::IsWorkOrBuyZone(zone.tag)) {
    colliding = false;
    pickOnce = true;
  }
  if (buyZoneUnderfoot == Ref<GameObject>(zone)) buyZoneUnderfoot = {};
  if (zone.tag == tags::kManager) LeaveManagerZone(zone);
}

void PlayerController::CollectCashBundle(GameObject& bundle) {
  GameManager::instance->DecreaseCashPos();
  // A bundle on its way to the worker can be touched again on the way; it pays once.
  bundle.ForEachComponent<platform::Collider>([](platform::Collider& volume) { volume.SetEnabled(false); });
  // The target is where the worker stands now; the bundle does not chase it.
  const Vec3 target = transform().position() + Vec3(0.0f, kCashFlightLift, 0.0f);
  const Ref<GameObject> flying(bundle);
  scene().tweens().Move(bundle.transform(), target, kCashFlightSeconds,
                        {.onComplete = [this, flying] { CollectCash(flying); }, .owner = this});
}

void PlayerController::CollectCash(Ref<GameObject> bundle) {
  UiManager::instance->AddCash();
  scene().Destroy(*bundle);
}

void PlayerController::ShowCounter() {
  textPanel->SetActive(true);
  scene().tweens().Scale(textPanel->transform(), Vec3(1.0f), kCounterSeconds);
}

void PlayerController::HideCounter() {
  textPanel->SetActive(false);
  scene().tweens().Scale(textPanel->transform(), Vec3(0.0f), kCounterSeconds);
}

void PlayerController::ShowCount(bool punch) {
  if (punch) PunchLabel(scene().tweens(), *currentText);
  currentText->text = std::to_string(currentCarrying);
}

// The counter goes once the cans are off at an unloading station, even if cans of the other
// kind are still carried; the next pick shows it again.
void PlayerController::PassEnded(CarryStop stop) {
  if (stop == CarryStop::Refiner || stop == CarryStop::PetrolPump) HideCounter();
}

// The three buy tags differ only in what kind of object their zone opens.
void PlayerController::EnterBuyZone(GameObject& zone) {
  colliding = true;
  const Specifications& buyZone = zone.Require<Specifications>();
  const std::vector<Ref<GameObject>>& unlockObjects = UnlockManager::instance->unlockObjects;
  // A zone pointing past the list opens nothing; the flag stays set as for any entry.
  if (buyZone.currentId < 0 || buyZone.currentId >= static_cast<int>(unlockObjects.size())) return;
  StartRoutine(Buy(zone, unlockObjects[buyZone.currentId]));
}

Routine PlayerController::Buy(Ref<GameObject> zone, Ref<GameObject> objectToUnlock) {
  if (buyWaitSeconds > 0.0f) {
    buyZoneUnderfoot = zone;
    const int entry = ++buyZoneEntries;
    co_await platform::WaitSeconds(buyWaitSeconds);
    if (!(buyZoneUnderfoot == zone) || entry != buyZoneEntries) co_return;  // only brushed past it
  }
  while (true) {
    // Another routine of this zone, from an earlier visit, may have paid it off: the zone is then
    // gone, or goes at the end of this frame, and there is nothing left to pay or open.
    if (!zone || zone->isMarkedForDestroy()) co_return;
    const Ref<Specifications> buyZone = zone->Require<Specifications>();
    if (buyZone->price > 0 && UiManager::instance->cashAmount > 0 && colliding) {
      GameObject& bundle = scene().Instantiate(*GameManager::instance->cash,
                                               transform().position() + Vec3(0.0f, kPayThrowLift, 0.0f));
      const Ref<GameObject> thrown(bundle);
      platform::Scene* site = &scene();
      scene().tweens().Jump(bundle.transform(), buyZone->reachPos->position(), kPayThrowSeconds,
                            {.height = kPayThrowHeight}, {.onComplete = [site, thrown] {
                              if (thrown) site->Destroy(*thrown);
                            }});
      co_await platform::WaitSeconds(kPaySeconds);
      // The money moves whether or not the bundle has landed, and even when the zone was opened
      // meanwhile by the routine of an earlier visit; only an account that is gone is not kept.
      UiManager::instance->DeductCash(kPayStep);
      if (buyZone) {
        buyZone->price -= kPayStep;
        buyZone->priceText->text = std::to_string(buyZone->price);
      }
      co_await platform::NextFrame();
    } else if (buyZone->price <= 0) {
      if (buyZone->nextToUnlock) buyZone->nextToUnlock->SetActive(true);
      objectToUnlock->SetActive(true);
      scene().Destroy(*zone);
      co_return;
    } else {
      co_return;  // no money left, or the worker walked off: the zone keeps what is left to pay
    }
  }
}

// A drill site is entered once: its zone goes, and the game manager's sequence takes over.
void PlayerController::EnterDrillArea(GameObject& zone) {
  GameManager& game = *GameManager::instance;
  game.drillId = zone.Require<DrillSpecification>().unlockId;
  scene().Destroy(zone);
  game.DrillCall();
}

// One opening per visit: the latch stays clear while the worker stands at the desk.
void PlayerController::EnterManagerZone(GameObject& zone) {
  CanTrigger& latch = zone.Require<CanTrigger>();
  if (!latch.canTrigger) return;
  latch.canTrigger = false;
  UiManager::instance->OpenUpgradePanel();
}

void PlayerController::LeaveManagerZone(GameObject& zone) {
  zone.Require<CanTrigger>().canTrigger = true;
}

}  // namespace game
