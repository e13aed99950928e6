#include "game/core/game_manager.h"

#include <algorithm>

#include "game/core/camera_manager.h"
#include "game/core/ui_manager.h"
#include "game/core/unlock_manager.h"
#include "game/expansion/drill_site.h"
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
