// The tweens part owns animated changes over time: the dense pool of running tweens, their lanes,
// Penner's easing set and the scene-authored TweenAnimation component.
//
// The scene's running tweens: animated changes of a transform, or of a float a component holds,
// over a duration, with an ease. Game code starts them through the scene's pool:
//
//   scene().tweens().Move(can.transform(), slot.position(), 0.3f, {.onComplete = [this] { Land(); }});
//   scene().tweens().Jump(can.transform(), target, 0.2f, {.height = 1.0f}, {.ease = Ease::Linear});
//
// Start values are read in the starting call; a tween ends exactly on its target; a tween whose
// target object (or explicit owner) is destroyed goes with it at frame step 7, without its
// completion. Tweens live in dense arrays of their own kind, so starting one in steady play
// allocates nothing and advancing thousands is a tight loop.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/core/enum_names.h"
#include "platform/core/inplace_function.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/tweens/easing.h"

namespace platform {

class Component;
class GameObject;
class Scene;
class Transform;

// Names one started tween; absent once the tween has ended or was killed.
struct TweenHandle {
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;  // never 0 for a started tween
  bool operator==(const TweenHandle&) const = default;
};

enum class LoopType : std::uint8_t { Restart, Yoyo };
constexpr std::array<EnumName<LoopType>, 2> EnumNames(LoopType) {
  return {{{"Restart", LoopType::Restart}, {"Yoyo", LoopType::Yoyo}}};
}

using TweenCallback = InplaceFunction<void(), 48>;
using FloatSetter = InplaceFunction<void(float), 32>;

struct TweenOptions {
  Ease ease = kDefaultEase;
  // Move, rotate and jump act on the local pose (relative to the parent) instead of the world's.
  bool local = false;
  // The value given is added to the start value instead of being the end value.
  bool relative = false;
  // For killing, pausing and restarting by id; empty for none.
  std::string_view id = {};
  // Runs once after the last loop, under the host's guard.
  TweenCallback onComplete = {};
  // The component the tween works for: it names failures of the completion, and when it is
  // destroyed the tween goes too (so a completion never runs on a dead component).
  Ref<Component> owner = {};
  float delay = 0.0f;
  int loops = 1;  // plays in all; -1 loops for ever and never completes
  LoopType loopType = LoopType::Restart;
  bool paused = false;
  // Stays in the pool, parked at its end, after completing, so that it can be restarted.
  bool keepWhenComplete = false;
};

// A punch's shake: `vibrato` swings a second, each swing back `elasticity` (0..1) as far as the
// one before.
struct PunchShake {
  int vibrato = 10;
  float elasticity = 1.0f;
};

// A jump's path: `jumps` arcs of `height` above the straight way to the target.
struct JumpArc {
  float height = 1.0f;
  int jumps = 1;
};

class TweenPool {
 public:
  explicit TweenPool(Scene& scene);
  TweenPool(const TweenPool&) = delete;
  TweenPool& operator=(const TweenPool&) = delete;
  ~TweenPool();

  // World position (or local with `.local`).
  TweenHandle Move(Transform& target, const Vec3& position, float duration, TweenOptions options = {});
  // World y only; x and z stay free for other tweens and code.
  TweenHandle MoveY(Transform& target, float y, float duration, TweenOptions options = {});
  // To Euler angles in degrees along the shorter arc (world, or local with `.local`); with
  // `.relative` it is RotateBy.
  TweenHandle Rotate(Transform& target, const Vec3& eulerDegrees, float duration, TweenOptions options = {});
  // Adds Euler angles, turning through every degree of them: (0, 360, 0) is one full turn.
  TweenHandle RotateBy(Transform& target, const Vec3& eulerDegrees, float duration,
                       TweenOptions options = {});
  // Local scale.
  TweenHandle Scale(Transform& target, const Vec3& scale, float duration, TweenOptions options = {});
  // Shakes the local scale by up to `punch` and back as `shake` says; it ends on the start scale.
  // The punch has its own decaying profile, so the ease is not used.
  TweenHandle PunchScale(Transform& target, const Vec3& punch, float duration, PunchShake shake = {},
                         TweenOptions options = {});
  // Along `arc` (its height counts along world up, or the parent's up with `.local`), landing
  // exactly on `position`.
  TweenHandle Jump(Transform& target, const Vec3& position, float duration, JumpArc arc,
                   TweenOptions options = {});
  // A float field of `holder`; the tween goes when the holder's object is destroyed.
  TweenHandle Float(Component& holder, float& field, float to, float duration, TweenOptions options = {});
  // A value handed to `setter` each frame, for values behind a setter (fill amounts, shader values).
  TweenHandle Float(Component& holder, float from, float to, float duration, FloatSetter setter,
                    TweenOptions options = {});

  bool IsAlive(TweenHandle handle) const;
  // Alive, not paused and not parked at its end.
  bool IsRunning(TweenHandle handle) const;
  // Stops it where it is, without its completion.
  bool Kill(TweenHandle handle);
  bool Pause(TweenHandle handle);
  bool Play(TweenHandle handle);
  // Back to its start values and playing from the beginning (a kept, completed tween too).
  bool Restart(TweenHandle handle);

  // Each returns how many tweens it touched.
  int KillById(std::string_view id);
  int PauseById(std::string_view id);
  int PlayById(std::string_view id);
  int RestartById(std::string_view id);
  int KillTweensOf(const GameObject& target);

  std::size_t count() const;
  std::size_t runningCount() const;

  // Frame step 5: every running tween advances by dt; those that reach their end write it and
  // run their completions.
  void Advance(float dt);
  // Frame step 7, after destruction: tweens whose target object or owner is gone go too.
  void DropDestroyed();

 private:
  struct Lanes;
  std::unique_ptr<Lanes> lanes_;
};

}  // namespace platform
