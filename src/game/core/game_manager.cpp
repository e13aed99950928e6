#include "game/core/game_manager.h"

#include <algorithm>

#include "game/core/camera_manager.h"
#include "game/core/ui_manager.h"
#include "game/core/unlock_manager.h"
#include "game/expansion/drill_site.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene.h"
#include "platform/tweens/tween_animation.h"
#include "platform/tweens/tween_pool.h"

namespace game {

using platform::GameObject;
using platform::Ref;
using platform::Transform;

void GameManager::Start() {
  if (cashPos) cashPosFloor = cashPos->position().y;
}

void GameManager::RaiseCashPos() {
  platform::Vec3 p = cashPos->position();
  cashPos->SetPosition({p.x, p.y + kRaiseStep, p.z});
}

void GameManager::DecreaseCashPos() {
  platform::Vec3 p = cashPos->position();
  cashPos->SetPosition({p.x, std::max(p.y - kDecreaseStep, cashPosFloor), p.z});
}

platform::GameObject& GameManager::PlaceCashBundle() {
  GameObject& bundle = scene().Instantiate(*cashStack, cashPos->position());
  ReachDownToPileFloor(bundle);
  RaiseCashPos();
  return bundle;
}

// Each trigger box grows downwards by the bundle's height above the floor, so its bottom is where
// it would be on a bundle lying at the floor.
void GameManager::ReachDownToPileFloor(GameObject& bundle) const {
  const float scale = bundle.transform().localScale().y;
  const float aboveFloor = bundle.transform().position().y - cashPosFloor;
  if (aboveFloor <= 0.0f || scale <= 0.0f) return;
  const float grow = aboveFloor / scale;
  bundle.ForEachComponent<platform::BoxCollider>([grow](platform::BoxCollider& box) {
    if (!box.isTrigger()) return;
    box.SetSize(box.size() + platform::Vec3(0.0f, grow, 0.0f));
    box.SetCenter(box.center() - platform::Vec3(0.0f, grow / 2.0f, 0.0f));
  });
}

void GameManager::DrillCall() {
  StartRoutine(Drill());
}

void GameManager::FlowParticlesInActive() {
  if (const auto flow = SitePart(flowParticle, drillId)) flow->SetActive(false);
}

bool GameManager::IsDrillSite(std::int32_t id) const {
  return SitePart(UnlockManager::instance->drillComponents, id) &&
         SitePart(CameraManager::instance->drillCameras, id) && SitePart(flowParticle, id);
}

// Runs here rather than on the worker, which is hidden halfway through.
platform::Routine GameManager::Drill() {
  // A site with no rig, camera or flow of its own is not drilled: the worker stays in control.
  if (!IsDrillSite(drillId)) co_return;
  const Ref<GameObject> rig = SitePart(UnlockManager::instance->drillComponents, drillId);
  UiManager& ui = *UiManager::instance;
  ui.arrow->transform().SetLocalPosition(kArrowStart);
  ui.bar->SetActive(true);
  platform::TweenAnimation::RestartById(*ui.bar, "MoveRight");

  const Ref<Transform> operatorPart(rig->transform().GetChild(0));
  const Ref<Transform> playerSpot(operatorPart->GetChild(0));
  Transform& player = mainPlayer->transform();
  // The spot's world position serves as the worker's local one: the worker has no parent.
  scene().tweens().Move(player, playerSpot->position(), kGlideSeconds, {.local = true});
  scene().tweens().Rotate(player, platform::Vec3(0.0f), kGlideSeconds,
                          {.onComplete = [rig] { rig->SetActive(true); }, .owner = this});
  co_await platform::WaitSeconds(kGlideSeconds);

  operatorPart->gameObject().SetActive(true);
  mainPlayer->SetActive(false);
  // The main camera stays on; the drill camera outranks it while its object is active.
  SitePart(CameraManager::instance->drillCameras, drillId)->SetActive(true);
  co_await platform::WaitSeconds(kFadeInDelaySeconds);

  platform::TweenAnimation::RestartById(*plane, "FadeIn");
}

}  // namespace game
