// A tween animation made in the scene: one tween of its object, named by an id, that the game
// restarts by id on that object ("MoveRight" on the drill bar) or pauses by id scene-wide
// ("Shake"). Its tween is made at the component's start (or at a restart that comes first), from
// the pose the object has then, and it stays in the pool after completing so that every restart
// plays it again from that pose.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/enum_names.h"
#include "platform/core/math.h"
#include "platform/tweens/easing.h"
#include "platform/tweens/tween_pool.h"

namespace platform {

class GameObject;
class Scene;

enum class TweenAnimationKind : std::uint8_t {
  Move,
  LocalMove,
  MoveY,
  Rotate,
  LocalRotate,
  RotateBy,
  LocalRotateBy,
  Scale,
  PunchScale,
  Jump,
  LocalJump,
};
// Scene names are the enumerators' names ("LocalMove", "PunchScale").
constexpr std::array<EnumName<TweenAnimationKind>, 11> EnumNames(TweenAnimationKind) {
  return {{
      {"Move", TweenAnimationKind::Move},
      {"LocalMove", TweenAnimationKind::LocalMove},
      {"MoveY", TweenAnimationKind::MoveY},
      {"Rotate", TweenAnimationKind::Rotate},
      {"LocalRotate", TweenAnimationKind::LocalRotate},
      {"RotateBy", TweenAnimationKind::RotateBy},
      {"LocalRotateBy", TweenAnimationKind::LocalRotateBy},
      {"Scale", TweenAnimationKind::Scale},
      {"PunchScale", TweenAnimationKind::PunchScale},
      {"Jump", TweenAnimationKind::Jump},
      {"LocalJump", TweenAnimationKind::LocalJump},
  }};
}

class TweenAnimation : public Behaviour<TweenAnimation> {
 public:
  static constexpr std::string_view kTypeName = "TweenAnimation";

  std::string id;
  TweenAnimationKind kind = TweenAnimationKind::Move;
  // Position, Euler angles, scale or punch, as the kind takes; MoveY reads its y.
  Vec3 endValue{0.0f};
  bool relative = false;
  float duration = 1.0f;
  Ease ease = kDefaultEase;
  float delay = 0.0f;
  int loops = 1;  // plays in all; -1 for ever
  LoopType loopType = LoopType::Restart;
  bool autoPlay = true;
  JumpArc jump;      // for the jump kinds
  PunchShake shake;  // for PunchScale

  template <class V>
  void Fields(V& v) {
    v("id", id);
    v("kind", kind);
    v("endValue", endValue);
    v("relative", relative);
    v("duration", duration);
    v("ease", ease);
    v("delay", delay);
    v("loops", loops);
    v("loopType", loopType);
    v("autoPlay", autoPlay);
    v("jumpHeight", jump.height);
    v("jumps", jump.jumps);
    v("vibrato", shake.vibrato);
    v("elasticity", shake.elasticity);
  }

  void Start() override;

  // This animation from its start.
  void Restart();
  void Pause();
  void Play();
  bool IsPlaying() const;

  // Restarts the animations with `animationId` on this component's object.
  void Restart(std::string_view animationId);
  // Pauses every tween in the scene with `animationId`, not only animations.
  void PauseAllById(std::string_view animationId);

  // The animations of `object` with the id, restarted; returns how many.
  static int RestartById(GameObject& object, std::string_view animationId);
  // Every tween of `scene` with the id, paused; returns how many.
  static int PauseAllById(Scene& scene, std::string_view animationId);

 private:
  // A copy (an instance of a template) starts without a tween; it makes its own.
  struct OwnTween {
    TweenHandle handle;
    OwnTween() = default;
    OwnTween(const OwnTween&) {}
    OwnTween& operator=(const OwnTween&) { return *this; }
  };

  // The tween, made now if it does not exist (yet, or any more).
  TweenHandle EnsureTween();
  TweenHandle Create();

  OwnTween tween_;
};

}  // namespace platform
