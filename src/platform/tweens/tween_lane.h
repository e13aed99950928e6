// The tween pool's storage, kept out of tween_pool.h: one dense lane per kind of target, its
// hot columns (elapsed time, inverse duration, ease, what to write) in arrays of their own and
// its cold data (id, completion, loops) beside them. Running tweens fill the front of a lane,
// paused and parked ones the back, so the advancing loop never tests a flag. Removal swaps the
// last tween into the gap; slots keep handles valid across those moves.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/ref.h"
#include "platform/tweens/easing.h"
#include "platform/tweens/tween_pool.h"

namespace platform::tween_detail {

enum class LaneId : std::uint8_t { Fields, Setters, Transforms, Rotations };

// Where a handle's tween lives now.
struct Slot {
  std::uint32_t generation = 1;
  LaneId lane = LaneId::Fields;
  std::uint32_t index = 0;
};

struct Meta {
  std::uint32_t slot = 0;
  std::uint64_t id = 0;  // hash of the id; 0 for none
  Ref<GameObject> object;
  Ref<Component> owner;
  bool hasOwner = false;
  TweenCallback onComplete;
  float duration = 0.0f;
  float delay = 0.0f;
  int loops = 1;
  int played = 0;
  LoopType loopType = LoopType::Restart;
  bool keepWhenComplete = false;
  bool complete = false;
  bool reversed = false;  // a yoyo on its way back: the track's ends are swapped
};

template <class Track>
class Lane {
 public:
  std::vector<float> elapsed;      // seconds since the start; negative while in the delay
  std::vector<float> invDuration;  // 1 / duration
  std::vector<Ease> ease;
  std::vector<Track> tracks;
  std::vector<Meta> meta;
  std::uint32_t running = 0;  // [0, running) advance; the rest are paused or parked

  std::uint32_t size() const { return static_cast<std::uint32_t>(meta.size()); }

  // Appended at the back, not running.
  std::uint32_t Add(Track track, Meta data, Ease curve, float duration, std::vector<Slot>& slots) {
    const std::uint32_t index = size();
    elapsed.push_back(-data.delay);
    invDuration.push_back(duration > 0.0f ? 1.0f / duration : kInstant);
    ease.push_back(curve);
    tracks.push_back(std::move(track));
    meta.push_back(std::move(data));
    slots[meta.back().slot].index = index;
    return index;
  }

  // Moves the tween across the running boundary; returns its new index.
  std::uint32_t SetRunning(std::uint32_t index, bool run, std::vector<Slot>& slots) {
    if (run && index >= running) {
      Swap(index, running, slots);
      return running++;
    }
    if (!run && index < running) {
      Swap(index, running - 1, slots);
      return --running;
    }
    return index;
  }

  void Remove(std::uint32_t index, std::vector<Slot>& slots) {
    index = SetRunning(index, false, slots);
    Swap(index, size() - 1, slots);
    elapsed.pop_back();
    invDuration.pop_back();
    ease.pop_back();
    tracks.pop_back();
    meta.pop_back();
  }

 private:
  // A duration of zero ends at the first advance.
  static constexpr float kInstant = 1e30f;

  void Swap(std::uint32_t a, std::uint32_t b, std::vector<Slot>& slots) {
    if (a == b) return;
    std::swap(elapsed[a], elapsed[b]);
    std::swap(invDuration[a], invDuration[b]);
    std::swap(ease[a], ease[b]);
    std::swap(tracks[a], tracks[b]);
    std::swap(meta[a], meta[b]);
    slots[meta[a].slot].index = a;
    slots[meta[b].slot].index = b;
  }
};

}  // namespace platform::tween_detail
