#include "game/expansion/drill_controller.h"

#include "game/core/camera_manager.h"
#include "game/core/game_manager.h"
#include "game/core/ui_manager.h"
#include "game/core/unlock_manager.h"
#include "game/expansion/drill_site.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/scene/scene.h"
#include "platform/tweens/tween_animation.h"
#include "platform/tweens/tween_pool.h"

namespace game {

using platform::GameObject;
using platform::TweenAnimation;

namespace {

// The first drill site opens the site's next plots once it is drilled.
constexpr std::int32_t kFirstSite = 0;

void RestartOn(const platform::Ref<GameObject>& object, std::string_view animationId) {
  if (object) TweenAnimation::RestartById(*object, animationId);
}

void PauseShakeThrough(const GameObject& object) {
  if (auto* animation = object.GetComponent<TweenAnimation>())
    animation->PauseAllById(DrillController::kShakeId);
}

}  // namespace

void DrillController::Start() {
  blendValue = 0.0f;
  canDrill = true;
  rb = gameObject().GetComponent<platform::Rigidbody>();
  animator = gameObject().GetComponent<platform::Animator>();
}

void DrillController::Update() {
  Drill();
}

// The tweens of earlier held frames are neither stopped nor awaited: they overlap, and the bit
// keeps sinking while the screen is held (the mouse button or a finger). The step is per frame, not per
// second.
void DrillController::Drill() {
  if (!canDrill) return;
  platform::TweenPool& tweens = scene().tweens();
  if (input().pointerOrTouchHeld()) {
    scaleValue += kStepGrowth;
    platform::Transform& bit = drill->transform();
    tweens.MoveY(bit, bit.position().y + scaleValue, kBitSeconds);
    platform::Transform& marker = UiManager::instance->arrow->transform();
    tweens.MoveY(marker, marker.position().y - kArrowDrop, kArrowSeconds);
    platform::Transform& debris = debrisParticle->transform();
    tweens.MoveY(debris, debris.position().y + scaleValue, kDebrisSeconds);
    tweens.RotateBy(bit, kSpin, kSpinSeconds, {.ease = platform::Ease::Linear});
  }
  if (input().GetKeyDown(platform::Key::A)) TweenAnimation::PauseAllById(scene(), kShakeId);
  if (drill->transform().position().y < kDrilledHeight && canDrill) StartRoutine(Drilled());
}

// Each action needs its own part of the site; one whose part is missing is skipped alone, so
// the worker is always shown again at the end.
platform::Routine DrillController::Drilled() {
  canDrill = false;
  if (fillBlend) {
    fillBlend->SetActive(true);
    if (auto* blendAnimator = fillBlend->GetComponent<platform::Animator>()) blendAnimator->SetEnabled(true);
  }
  // Both pause the same shaking, the rig's own and its shaking part's.
  if (drillShake) PauseShakeThrough(*drillShake);
  PauseShakeThrough(gameObject());
  co_await platform::WaitSeconds(kFinishStepSeconds);

  if (GameManager* game = GameManager::instance.Get()) {
    if (const auto flow = SitePart(game->flowParticle, game->drillId)) flow->SetActive(true);
  }
  if (CameraManager* cameras = CameraManager::instance.Get()) cameras->ActivateMainCam();
  if (UiManager* ui = UiManager::instance.Get()) RestartOn(ui->bar, "MoveLeft");
  Invoke("FinishDrilled", kFinishStepSeconds);
}

void DrillController::FinishDrilled() {
  GameManager* game = GameManager::instance.Get();
  UnlockManager* unlocks = UnlockManager::instance.Get();
  UiManager* ui = UiManager::instance.Get();
  if (game) RestartOn(game->plane, "FadeOut");
  if (fillBlend) fillBlend->SetActive(false);
  if (game && unlocks) {
    if (const auto rig = SitePart(unlocks->drillComponents, game->drillId)) rig->SetActive(false);
  }
  if (ui && ui->bar) ui->bar->SetActive(false);
  if (game && unlocks && game->drillId == kFirstSite) {
    if (unlocks->dottedAreas) unlocks->dottedAreas->SetActive(true);
    if (unlocks->drillAreas) unlocks->drillAreas->SetActive(false);
  }
  if (game && game->mainPlayer) game->mainPlayer->SetActive(true);
}

}  // namespace game
