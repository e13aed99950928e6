#include "platform/tweens/tween_pool.h"
#include "platform/core/portable_math.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <type_traits>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/scene/scene.h"
#include "platform/tweens/tween_lane.h"

namespace platform {
namespace tween_detail {
namespace {

// Float rounding in the summed frame times must not cost a tween an extra frame: 30 frames of
// 1/60 s end a 0.5 s tween.
constexpr float kEndsAt = 1.0f - 1e-5f;

Vec3 Mix(const Vec3& from, const Vec3& to, float e) {
  return from + (to - from) * e;
}

// Height (0..1) of `x` jumps along one unit of progress each: a parabola per jump.
float ArcHeight(float x, float jumps) {
  if (x <= 0.0f || x >= jumps) return 0.0f;
  const float phase = x - std::floor(x);
  return 4.0f * phase * (1.0f - phase);
}

// Swings of a punch: `halfWaves` alternating lobes, the backward ones scaled by elasticity,
// dying out linearly to rest at the end.
float PunchWave(float t, float halfWaves, float elasticity) {
  float wave = portable::Sin(std::numbers::pi_v<float> * halfWaves * t);
  if (wave < 0.0f) wave *= elasticity;
  return wave * (1.0f - t);
}

// A float field of a component.
struct FieldTrack {
  float* field;
  float from;
  float to;
};
void Apply(FieldTrack& track, float e, float) {
  *track.field = track.from + (track.to - track.from) * e;
}
void WriteEnd(FieldTrack& track) {
  *track.field = track.to;
}
void Reverse(FieldTrack& track) {
  std::swap(track.from, track.to);
}

// A float handed to a setter. The setter is game code, so it is never called from inside the
// advancing loop (see Advance).
struct SetterTrack {
  FloatSetter setter;
  float from;
  float to;
};
void Reverse(SetterTrack& track) {
  std::swap(track.from, track.to);
}

enum class Motion : std::uint8_t {
  Move,
  MoveLocal,
  MoveY,
  Scale,
  Jump,
  JumpLocal,
  Punch,
  TurnBy,
  TurnByLocal
};

struct TransformTrack {
  Transform* target;
  Motion motion;
  // Small, so that a track takes 40 bytes: the advancing loop reads one per tween.
  std::uint16_t count = 0;  // jump: jumps; punch: half waves
  float shape = 0.0f;       // jump: height; punch: elasticity
  Vec3 from;
  Vec3 to;  // punch: the punch vector
};
static_assert(sizeof(TransformTrack) <= 40);

std::uint16_t CountOf(float n) {
  return static_cast<std::uint16_t>(std::clamp(n, 1.0f, 65535.0f));
}

float Hop(const TransformTrack& track, float e) {
  const float jumps = track.count;
  return track.shape * ArcHeight(e * jumps, jumps);
}

[[gnu::always_inline]] inline void Apply(TransformTrack& track, float e, float t) {
  Transform& target = *track.target;
  switch (track.motion) {
    case Motion::Move:
      target.SetPosition(Mix(track.from, track.to, e));
      break;
    case Motion::MoveLocal:
      target.SetLocalPosition(Mix(track.from, track.to, e));
      break;
    case Motion::MoveY: {
      Vec3 position = target.position();
      position.y = track.from.y + (track.to.y - track.from.y) * e;
      target.SetPosition(position);
      break;
    }
    case Motion::Scale:
      target.SetLocalScale(Mix(track.from, track.to, e));
      break;
    case Motion::Jump:
      target.SetPosition(Mix(track.from, track.to, e) + kUp * Hop(track, e));
      break;
    case Motion::JumpLocal:
      target.SetLocalPosition(Mix(track.from, track.to, e) + kUp * Hop(track, e));
      break;
    case Motion::Punch:
      target.SetLocalScale(track.from + track.to * PunchWave(t, track.count, track.shape));
      break;
    case Motion::TurnBy:
      target.SetEulerAngles(Mix(track.from, track.to, e));
      break;
    case Motion::TurnByLocal:
      target.SetLocalEulerAngles(Mix(track.from, track.to, e));
      break;
  }
}

void WriteEnd(TransformTrack& track) {
  Transform& target = *track.target;
  switch (track.motion) {
    case Motion::Move:
    case Motion::Jump:
      target.SetPosition(track.to);
      break;
    case Motion::MoveLocal:
    case Motion::JumpLocal:
      target.SetLocalPosition(track.to);
      break;
    case Motion::MoveY: {
      Vec3 position = target.position();
      position.y = track.to.y;
      target.SetPosition(position);
      break;
    }
    case Motion::Scale:
      target.SetLocalScale(track.to);
      break;
    case Motion::Punch:
      target.SetLocalScale(track.from);
      break;
    case Motion::TurnBy:
      target.SetEulerAngles(track.to);
      break;
    case Motion::TurnByLocal:
      target.SetLocalEulerAngles(track.to);
      break;
  }
}

void Reverse(TransformTrack& track) {
  if (track.motion != Motion::Punch) std::swap(track.from, track.to);  // a punch is its own way back
}

// Rotation to a fixed orientation along the shorter arc.
struct RotationTrack {
  Transform* target;
  bool local;
  Quat from;
  Quat to;
};
void Write(RotationTrack& track, const Quat& rotation) {
  if (track.local)
    track.target->SetLocalRotation(rotation);
  else
    track.target->SetRotation(rotation);
}
void Apply(RotationTrack& track, float e, float) {
  Write(track, portable::Slerp(track.from, track.to, e));
}
void WriteEnd(RotationTrack& track) {
  Write(track, track.to);
}
void Reverse(RotationTrack& track) {
  std::swap(track.from, track.to);
}

// Advances the stretch of tweens from `begin` on that share the ease E, so that the curve folds
// into the loop; returns where the stretch ends. Tweens that reach their end are listed for the
// caller, which writes the exact end.
template <Ease E, class Track>
std::uint32_t AdvanceRun(Lane<Track>& lane, std::uint32_t begin, float dt,
                         std::vector<std::uint32_t>& ended) {
  const std::uint32_t count = lane.running;
  const Ease* ease = lane.ease.data();
  float* elapsed = lane.elapsed.data();
  const float* invDuration = lane.invDuration.data();
  Track* tracks = lane.tracks.data();
  std::uint32_t i = begin;
  for (; i < count && ease[i] == E; ++i) {
    const float t = (elapsed[i] += dt) * invDuration[i];
    if (t >= kEndsAt) {
      ended.push_back(std::uint32_t{i});  // a copy, so that i can stay in a register
    } else if (t >= 0.0f) {               // below zero it is still in its delay
      Apply(tracks[i], EaseValue(E, t), t);
    }
  }
  return i;
}

template <class Track>
using RunFunction = std::uint32_t (*)(Lane<Track>&, std::uint32_t, float, std::vector<std::uint32_t>&);

template <class Track, std::size_t... I>
constexpr std::array<RunFunction<Track>, kEaseCount> MakeRuns(std::index_sequence<I...>) {
  return {&AdvanceRun<static_cast<Ease>(I), Track>...};
}

template <class Track>
void AdvanceLane(Lane<Track>& lane, float dt, std::vector<std::uint32_t>& ended) {
  static constexpr auto kRuns = MakeRuns<Track>(std::make_index_sequence<kEaseCount>());
  for (std::uint32_t begin = 0; begin < lane.running;)
    begin = kRuns[static_cast<std::size_t>(lane.ease[begin])](lane, begin, dt, ended);
}

std::uint64_t HashId(std::string_view id) {
  if (id.empty()) return 0;
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (char c : id) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return hash == 0 ? 1 : hash;
}

}  // namespace
}  // namespace tween_detail

using namespace tween_detail;

namespace {

// The component a completion's failure is reported under: the explicit owner, else the first
// component of the target object.
Component* GuardOwner(const Meta& meta) {
  if (meta.hasOwner) return meta.owner.Get();
  GameObject* object = meta.object.Get();
  return object && !object->components().empty() ? object->components().front().get() : nullptr;
}

template <class F>
void RunGuarded(Scene& scene, Component* owner, const Ref<GameObject>& object, std::string_view phase,
                F&& call) {
  if (owner) {
    scene.Guarded(*owner, phase, call);
    return;
  }
  auto report = [&](std::string_view what) {
    const GameObject* target = object.Get();
    scene.log().WriteOnce(fmt::format("error: tween on {} in {}: {}",
                                      target ? target->Path() : "a destroyed object", phase, what));
  };
  try {
    call();
  } catch (const std::exception& failure) {
    report(failure.what());
  } catch (...) {
    report("unknown exception");
  }
}

// The lane a kind of track lives in.
template <class Track>
constexpr LaneId LaneOf() {
  if constexpr (std::is_same_v<Track, FieldTrack>)
    return LaneId::Fields;
  else if constexpr (std::is_same_v<Track, SetterTrack>)
    return LaneId::Setters;
  else if constexpr (std::is_same_v<Track, TransformTrack>)
    return LaneId::Transforms;
  else
    return LaneId::Rotations;
}

}  // namespace

struct TweenPool::Lanes {
  explicit Lanes(Scene& owningScene) : scene(owningScene) {}

  Scene& scene;
  std::vector<Slot> slots;
  std::vector<std::uint32_t> freeSlots;
  Lane<FieldTrack> fields;
  Lane<SetterTrack> setters;
  Lane<TransformTrack> transforms;
  Lane<RotationTrack> rotations;
  // Scratch, kept so that steady play does not allocate.
  std::vector<std::uint32_t> endedIndices;
  std::vector<TweenHandle> ended;
  std::vector<std::pair<TweenHandle, float>> setterValues;
  std::vector<TweenHandle> matches;

  template <class F>
  decltype(auto) Visit(LaneId lane, F&& f) {
    switch (lane) {
      case LaneId::Fields:
        return f(fields);
      case LaneId::Setters:
        return f(setters);
      case LaneId::Transforms:
        return f(transforms);
      case LaneId::Rotations:
        break;
    }
    return f(rotations);
  }
  template <class F>
  void ForEachLane(F&& f) {
    f(fields);
    f(setters);
    f(transforms);
    f(rotations);
  }

  const Slot* Find(TweenHandle handle) const {
    if (handle.slot >= slots.size() || handle.generation == 0) return nullptr;
    const Slot& slot = slots[handle.slot];
    return slot.generation == handle.generation ? &slot : nullptr;
  }
  TweenHandle HandleOf(const Meta& meta) const { return {meta.slot, slots[meta.slot].generation}; }

  std::uint32_t AcquireSlot(LaneId lane) {
    std::uint32_t slot;
    if (freeSlots.empty()) {
      slot = static_cast<std::uint32_t>(slots.size());
      slots.emplace_back();
    } else {
      slot = freeSlots.back();
      freeSlots.pop_back();
    }
    slots[slot].lane = lane;
    return slot;
  }

  template <class Track>
  void Remove(Lane<Track>& lane, std::uint32_t index) {
    Slot& slot = slots[lane.meta[index].slot];
    if (++slot.generation == 0) slot.generation = 1;  // old handles stop matching
    freeSlots.push_back(lane.meta[index].slot);
    lane.Remove(index, slots);
  }

  // The handles of every tween with this id, gathered before acting, since acting moves tweens.
  // Taken out of the member so that a nested call made by game code gets a list of its own.
  std::vector<TweenHandle> TakeMatches(std::uint64_t id) {
    std::vector<TweenHandle> found;
    found.swap(matches);
    found.clear();
    ForEachLane([&](auto& lane) {
      for (const Meta& meta : lane.meta)
        if (meta.id == id) found.push_back(HandleOf(meta));
    });
    return found;
  }
  void GiveBack(std::vector<TweenHandle>& found) {
    if (found.capacity() > matches.capacity()) matches.swap(found);
  }

  template <class Track>
  TweenHandle Start(Track track, GameObject& object, Component* holder, float duration,
                    TweenOptions& options) {
    constexpr LaneId kLane = LaneOf<Track>();
    Lane<Track>& lane = LaneFor<Track>();
    Meta meta;
    const bool ownerGiven = !(options.owner == Ref<Component>());
    if (ownerGiven && !options.owner) {
      object.scene().log().Write(
          fmt::format("error: tween on {}: its owner was destroyed before it started", object.Path()));
      return {};
    }
    meta.slot = AcquireSlot(kLane);
    meta.id = HashId(options.id);
    meta.object = Ref<GameObject>(object);
    meta.hasOwner = ownerGiven || holder;
    meta.owner = ownerGiven ? options.owner : Ref<Component>(holder);
    meta.onComplete = std::move(options.onComplete);
    meta.duration = std::max(0.0f, duration);
    meta.delay = std::max(0.0f, options.delay);
    meta.loops = options.loops == 0 ? 1 : options.loops;
    meta.loopType = options.loopType;
    meta.keepWhenComplete = options.keepWhenComplete;
    const TweenHandle handle{meta.slot, slots[meta.slot].generation};
    const std::uint32_t index = lane.Add(std::move(track), std::move(meta), options.ease, duration, slots);
    if (!options.paused) lane.SetRunning(index, true, slots);
    return handle;
  }

  // A setter is game code: it gets a copy of itself to run, since the call may move the lane.
  void CallSetter(std::uint32_t index, float value) {
    const FloatSetter setter = setters.tracks[index].setter;
    const Meta& meta = setters.meta[index];
    RunGuarded(scene, GuardOwner(meta), meta.object, "tween", [&] { setter(value); });
  }

  template <class Track>
  void WriteStart(Lane<Track>& lane, std::uint32_t index) {
    Apply(lane.tracks[index], 0.0f, 0.0f);
  }
  void WriteStart(Lane<SetterTrack>& lane, std::uint32_t index) {
    CallSetter(index, lane.tracks[index].from);
  }

  template <class Track>
  void WriteEnd(Lane<Track>& lane, std::uint32_t index) {
    tween_detail::WriteEnd(lane.tracks[index]);
  }
  void WriteEnd(Lane<SetterTrack>& lane, std::uint32_t index) { CallSetter(index, lane.tracks[index].to); }

  // Handles of the tweens that ended in this advance's loops, taken before any game code runs.
  template <class Track>
  void CollectEnded(const Lane<Track>& lane) {
    for (std::uint32_t index : endedIndices) ended.push_back(HandleOf(lane.meta[index]));
    endedIndices.clear();
  }

  // A tween that reached its end: the exact end value, then the next loop, or parking or removal
  // and the completion.
  void Finish(TweenHandle handle) {
    const Slot* slot = Find(handle);
    if (!slot) return;
    Visit(slot->lane, [&](auto& lane) { WriteEnd(lane, slot->index); });
    slot = Find(handle);  // a setter may have killed it
    if (!slot) return;
    Visit(slot->lane, [&](auto& lane) {
      const std::uint32_t index = slot->index;
      Meta& meta = lane.meta[index];
      ++meta.played;
      if (meta.loops < 0 || meta.played < meta.loops) {
        lane.elapsed[index] = std::max(0.0f, lane.elapsed[index] - meta.duration);
        if (meta.loopType == LoopType::Yoyo) {
          Reverse(lane.tracks[index]);
          meta.reversed = !meta.reversed;
        }
        return;
      }
      Component* owner = GuardOwner(meta);
      const Ref<GameObject> object = meta.object;
      TweenCallback done;
      if (meta.keepWhenComplete) {
        done = meta.onComplete;
        meta.complete = true;
        lane.SetRunning(index, false, slots);
      } else {
        done = std::move(meta.onComplete);
        Remove(lane, index);
      }
      if (done) RunGuarded(scene, owner, object, "tween completion", done);
    });
  }

  void Advance(float dt) {
    ended.clear();
    AdvanceLane(fields, dt, endedIndices);
    CollectEnded(fields);
    AdvanceLane(transforms, dt, endedIndices);
    CollectEnded(transforms);
    AdvanceLane(rotations, dt, endedIndices);
    CollectEnded(rotations);
    // Setters: every value first, then the calls, which may start, stop or move tweens.
    setterValues.clear();
    for (std::uint32_t i = 0; i < setters.running; ++i) {
      const float t = (setters.elapsed[i] += dt) * setters.invDuration[i];
      const SetterTrack& track = setters.tracks[i];
      if (t >= kEndsAt)
        ended.push_back(HandleOf(setters.meta[i]));
      else if (t >= 0.0f)
        setterValues.emplace_back(HandleOf(setters.meta[i]),
                                  track.from + (track.to - track.from) * Evaluate(setters.ease[i], t));
    }
    for (const auto& [handle, value] : setterValues)
      if (const Slot* slot = Find(handle)) CallSetter(slot->index, value);
    for (const TweenHandle handle : ended) Finish(handle);
  }

  template <class Keep>
  int RemoveUnless(Keep&& keep) {
    int removed = 0;
    ForEachLane([&](auto& lane) {
      // Backwards, so that the tweens swapped into a gap have been looked at already.
      for (std::uint32_t i = lane.size(); i-- > 0;) {
        if (keep(lane.meta[i])) continue;
        Remove(lane, i);
        ++removed;
      }
    });
    return removed;
  }

  template <class Act>
  int ForMatches(std::string_view id, Act&& act) {
    const std::uint64_t hash = HashId(id);
    if (hash == 0) return 0;
    std::vector<TweenHandle> found = TakeMatches(hash);
    int acted = 0;
    for (const TweenHandle handle : found) acted += act(handle) ? 1 : 0;
    GiveBack(found);
    return acted;
  }

  template <class Track>
  Lane<Track>& LaneFor() {
    if constexpr (std::is_same_v<Track, FieldTrack>)
      return fields;
    else if constexpr (std::is_same_v<Track, SetterTrack>)
      return setters;
    else if constexpr (std::is_same_v<Track, TransformTrack>)
      return transforms;
    else
      return rotations;
  }
};

TweenPool::TweenPool(Scene& scene) : lanes_(std::make_unique<Lanes>(scene)) {}

TweenPool::~TweenPool() = default;

TweenHandle TweenPool::Move(Transform& target, const Vec3& position, float duration, TweenOptions options) {
  const Vec3 from = options.local ? target.localPosition() : target.position();
  const Vec3 to = options.relative ? from + position : position;
  const Motion motion = options.local ? Motion::MoveLocal : Motion::Move;
  return lanes_->Start(TransformTrack{&target, motion, 0, 0.0f, from, to}, target.gameObject(), nullptr,
                       duration, options);
}

TweenHandle TweenPool::MoveY(Transform& target, float y, float duration, TweenOptions options) {
  const float from = target.position().y;
  const float to = options.relative ? from + y : y;
  return lanes_->Start(
      TransformTrack{&target, Motion::MoveY, 0, 0.0f, Vec3(0.0f, from, 0.0f), Vec3(0.0f, to, 0.0f)},
      target.gameObject(), nullptr, duration, options);
}

TweenHandle TweenPool::Rotate(Transform& target, const Vec3& eulerDegrees, float duration,
                              TweenOptions options) {
  if (options.relative) return RotateBy(target, eulerDegrees, duration, std::move(options));
  const Quat from = options.local ? target.localRotation() : target.rotation();
  return lanes_->Start(RotationTrack{&target, options.local, from, EulerToQuat(eulerDegrees)},
                       target.gameObject(), nullptr, duration, options);
}

TweenHandle TweenPool::RotateBy(Transform& target, const Vec3& eulerDegrees, float duration,
                                TweenOptions options) {
  const Vec3 from = options.local ? target.localEulerAngles() : target.eulerAngles();
  const Motion motion = options.local ? Motion::TurnByLocal : Motion::TurnBy;
  return lanes_->Start(TransformTrack{&target, motion, 0, 0.0f, from, from + eulerDegrees},
                       target.gameObject(), nullptr, duration, options);
}

TweenHandle TweenPool::Scale(Transform& target, const Vec3& scale, float duration, TweenOptions options) {
  const Vec3 from = target.localScale();
  const Vec3 to = options.relative ? from + scale : scale;
  return lanes_->Start(TransformTrack{&target, Motion::Scale, 0, 0.0f, from, to}, target.gameObject(),
                       nullptr, duration, options);
}

TweenHandle TweenPool::PunchScale(Transform& target, const Vec3& punch, float duration, PunchShake shake,
                                  TweenOptions options) {
  // Two swings a vibration, and at least one out and one back.
  const float halfWaves = std::max(2.0f, std::round(2.0f * static_cast<float>(shake.vibrato) * duration));
  return lanes_->Start(TransformTrack{&target, Motion::Punch, CountOf(halfWaves),
                                      std::clamp(shake.elasticity, 0.0f, 1.0f), target.localScale(), punch},
                       target.gameObject(), nullptr, duration, options);
}

TweenHandle TweenPool::Jump(Transform& target, const Vec3& position, float duration, JumpArc arc,
                            TweenOptions options) {
  const Vec3 from = options.local ? target.localPosition() : target.position();
  const Vec3 to = options.relative ? from + position : position;
  const Motion motion = options.local ? Motion::JumpLocal : Motion::Jump;
  return lanes_->Start(
      TransformTrack{&target, motion, CountOf(static_cast<float>(arc.jumps)), arc.height, from, to},
      target.gameObject(), nullptr, duration, options);
}

TweenHandle TweenPool::Float(Component& holder, float& field, float to, float duration,
                             TweenOptions options) {
  const float from = field;
  return lanes_->Start(FieldTrack{&field, from, options.relative ? from + to : to}, holder.gameObject(),
                       &holder, duration, options);
}

TweenHandle TweenPool::Float(Component& holder, float from, float to, float duration, FloatSetter setter,
                             TweenOptions options) {
  return lanes_->Start(SetterTrack{std::move(setter), from, options.relative ? from + to : to},
                       holder.gameObject(), &holder, duration, options);
}

bool TweenPool::IsAlive(TweenHandle handle) const {
  return lanes_->Find(handle) != nullptr;
}

bool TweenPool::IsRunning(TweenHandle handle) const {
  const Slot* slot = lanes_->Find(handle);
  return slot && lanes_->Visit(slot->lane, [&](const auto& lane) { return slot->index < lane.running; });
}

bool TweenPool::Kill(TweenHandle handle) {
  const Slot* slot = lanes_->Find(handle);
  if (!slot) return false;
  lanes_->Visit(slot->lane, [&](auto& lane) { lanes_->Remove(lane, slot->index); });
  return true;
}

bool TweenPool::Pause(TweenHandle handle) {
  const Slot* slot = lanes_->Find(handle);
  if (!slot) return false;
  lanes_->Visit(slot->lane, [&](auto& lane) { lane.SetRunning(slot->index, false, lanes_->slots); });
  return true;
}

bool TweenPool::Play(TweenHandle handle) {
  const Slot* slot = lanes_->Find(handle);
  if (!slot) return false;
  return lanes_->Visit(slot->lane, [&](auto& lane) {
    if (lane.meta[slot->index].complete) return false;
    lane.SetRunning(slot->index, true, lanes_->slots);
    return true;
  });
}

bool TweenPool::Restart(TweenHandle handle) {
  const Slot* slot = lanes_->Find(handle);
  if (!slot) return false;
  lanes_->Visit(slot->lane, [&](auto& lane) {
    const std::uint32_t index = lane.SetRunning(slot->index, true, lanes_->slots);
    Meta& meta = lane.meta[index];
    if (meta.reversed) Reverse(lane.tracks[index]);
    meta.reversed = false;
    meta.complete = false;
    meta.played = 0;
    lane.elapsed[index] = -meta.delay;
    lanes_->WriteStart(lane, index);
  });
  return true;
}

int TweenPool::KillById(std::string_view id) {
  return lanes_->ForMatches(id, [this](TweenHandle handle) { return Kill(handle); });
}

int TweenPool::PauseById(std::string_view id) {
  return lanes_->ForMatches(id, [this](TweenHandle handle) { return Pause(handle); });
}

int TweenPool::PlayById(std::string_view id) {
  return lanes_->ForMatches(id, [this](TweenHandle handle) { return Play(handle); });
}

int TweenPool::RestartById(std::string_view id) {
  return lanes_->ForMatches(id, [this](TweenHandle handle) { return Restart(handle); });
}

int TweenPool::KillTweensOf(const GameObject& target) {
  return lanes_->RemoveUnless([&](const Meta& meta) { return meta.object.Get() != &target; });
}

std::size_t TweenPool::count() const {
  const Lanes& l = *lanes_;
  return l.fields.size() + l.setters.size() + l.transforms.size() + l.rotations.size();
}

std::size_t TweenPool::runningCount() const {
  const Lanes& l = *lanes_;
  return l.fields.running + l.setters.running + l.transforms.running + l.rotations.running;
}

void TweenPool::Advance(float dt) {
  lanes_->Advance(dt);
}

void TweenPool::DropDestroyed() {
  lanes_->RemoveUnless([](const Meta& meta) { return meta.object && (!meta.hasOwner || meta.owner); });
}

}  // namespace platform
