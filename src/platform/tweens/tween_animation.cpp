#include "platform/tweens/tween_animation.h"

#include "platform/core/game_object.h"
#include "platform/scene/scene.h"

namespace platform {

void TweenAnimation::Start() {
  EnsureTween();
}

TweenHandle TweenAnimation::EnsureTween() {
  if (!scene().tweens().IsAlive(tween_.handle)) tween_.handle = Create();
  return tween_.handle;
}

TweenHandle TweenAnimation::Create() {
  TweenPool& tweens = scene().tweens();
  Transform& target = transform();
  const bool local = kind == TweenAnimationKind::LocalMove || kind == TweenAnimationKind::LocalRotate ||
                     kind == TweenAnimationKind::LocalRotateBy || kind == TweenAnimationKind::LocalJump;
  TweenOptions options{.ease = ease,
                       .local = local,
                       .relative = relative,
                       .id = id,
                       .owner = Ref<Component>(this),
                       .delay = delay,
                       .loops = loops,
                       .loopType = loopType,
                       .paused = !autoPlay,
                       .keepWhenComplete = true};
  switch (kind) {
    case TweenAnimationKind::Move:
    case TweenAnimationKind::LocalMove:
      return tweens.Move(target, endValue, duration, std::move(options));
    case TweenAnimationKind::MoveY:
      return tweens.MoveY(target, endValue.y, duration, std::move(options));
    case TweenAnimationKind::Rotate:
    case TweenAnimationKind::LocalRotate:
      return tweens.Rotate(target, endValue, duration, std::move(options));
    case TweenAnimationKind::RotateBy:
    case TweenAnimationKind::LocalRotateBy:
      return tweens.RotateBy(target, endValue, duration, std::move(options));
    case TweenAnimationKind::Scale:
      return tweens.Scale(target, endValue, duration, std::move(options));
    case TweenAnimationKind::PunchScale:
      return tweens.PunchScale(target, endValue, duration, shake, std::move(options));
    case TweenAnimationKind::Jump:
    case TweenAnimationKind::LocalJump:
      return tweens.Jump(target, endValue, duration, jump, std::move(options));
  }
  return {};
}

void TweenAnimation::Restart() {
  scene().tweens().Restart(EnsureTween());
}

void TweenAnimation::Pause() {
  scene().tweens().Pause(tween_.handle);
}

void TweenAnimation::Play() {
  scene().tweens().Play(EnsureTween());
}

bool TweenAnimation::IsPlaying() const {
  return scene().tweens().IsRunning(tween_.handle);
}

void TweenAnimation::Restart(std::string_view animationId) {
  RestartById(gameObject(), animationId);
}

void TweenAnimation::PauseAllById(std::string_view animationId) {
  PauseAllById(scene(), animationId);
}

int TweenAnimation::RestartById(GameObject& object, std::string_view animationId) {
  int restarted = 0;
  for (const auto& component : object.components()) {
    auto* animation = ComponentCast<TweenAnimation>(component.get());
    if (!animation || animation->id != animationId) continue;
    animation->Restart();
    ++restarted;
  }
  return restarted;
}

int TweenAnimation::PauseAllById(Scene& scene, std::string_view animationId) {
  return scene.tweens().PauseById(animationId);
}

}  // namespace platform
