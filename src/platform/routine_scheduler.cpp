#include "platform/routine_scheduler.h"

#include <algorithm>
#include <functional>

#include "platform/component.h"
#include "platform/scene.h"

namespace platform {
namespace {

// Waits shorter than this resume on the next frame, like a wait of zero.
constexpr double kTimeEpsilon = 1e-9;

}  // namespace

RoutineScheduler::~RoutineScheduler() {
  StopEverything();
}

void RoutineScheduler::StopEverything() {
  for (std::uint32_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].handle) Free(i);
  timed_.clear();
  queues_.clear();
  nextFrame_.clear();
}

void RoutineScheduler::Start(Component& owner, Routine routine) {
  Routine::Handle handle = routine.Release();
  if (!handle) return;
  std::uint32_t slot;
  if (freeSlots_.empty()) {
    slot = static_cast<std::uint32_t>(slots_.size());
    slots_.push_back({});
  } else {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  }
  Slot& s = slots_[slot];
  s.handle = handle;
  s.owner = &owner;
  ++s.generation;
  Step(slot);
}

void RoutineScheduler::Free(std::uint32_t slot) {
  Slot& s = slots_[slot];
  Routine::Handle handle = std::exchange(s.handle, {});
  s.owner = nullptr;
  ++s.generation;  // queued wakes of this routine stop matching
  freeSlots_.push_back(slot);
  handle.destroy();
}

void RoutineScheduler::StopAll(const Component& owner) {
  for (std::uint32_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].owner == &owner && slots_[i].handle) Free(i);
}

void RoutineScheduler::Step(std::uint32_t slot) {
  Routine::Handle handle = slots_[slot].handle;
  Component& owner = *slots_[slot].owner;
  handle.resume();
  // The step may have started routines (growing slots_) or stopped this one.
  if (slots_[slot].handle != handle) return;
  if (handle.done()) {
    if (handle.promise().failure) {
      try {
        std::rethrow_exception(handle.promise().failure);
      } catch (const std::exception& failure) {
        scene_.ReportFailure(owner, "routine", failure.what());
      } catch (...) {
        scene_.ReportFailure(owner, "routine", "unknown exception");
      }
    }
    Free(slot);
    return;
  }
  const float wait = handle.promise().wait;
  const Wake wake{scene_.time().time + wait, order_++, slot, slots_[slot].generation,
                  scene_.time().frameCount};
  if (wait <= kTimeEpsilon)
    nextFrame_.push_back(wake);
  else
    Sleep(wake, wait);
}

void RoutineScheduler::Sleep(const Wake& wake, float wait) {
  for (WaitQueue& queue : queues_) {
    if (queue.wait != wait) continue;
    if (queue.empty()) {  // reuse the storage from the start
      queue.wakes.clear();
      queue.head = 0;
    }
    queue.wakes.push_back(wake);
    return;
  }
  if (queues_.size() < kMaxQueues) {
    queues_.push_back({wait, {wake}});
    return;
  }
  timed_.push_back(wake);
  std::push_heap(timed_.begin(), timed_.end(), std::greater<>());
}

const RoutineScheduler::Wake* RoutineScheduler::EarliestDue(double now, WaitQueue*& from) {
  const Wake* earliest = nullptr;
  from = nullptr;
  for (WaitQueue& queue : queues_) {
    if (queue.empty() || queue.front().due > now) continue;
    if (!earliest || *earliest > queue.front()) {
      earliest = &queue.front();
      from = &queue;
    }
  }
  if (!timed_.empty() && timed_.front().due <= now && (!earliest || *earliest > timed_.front())) {
    earliest = &timed_.front();
    from = nullptr;
  }
  return earliest;
}

void RoutineScheduler::RunDue() {
  // Everything due is gathered first: what this pass suspends waits for a later frame.
  resumeNow_.clear();
  const std::uint64_t frame = scene_.time().frameCount;
  if (nextFrame_.empty() || nextFrame_.back().frame != frame) {
    // Wakes are appended in frame order, so none of them slept in this frame: take them all.
    resumeNow_.swap(nextFrame_);
  } else {
    std::size_t kept = 0;
    for (const Wake& wake : nextFrame_) {
      if (wake.frame == frame)
        nextFrame_[kept++] = wake;
      else
        resumeNow_.push_back(wake);
    }
    nextFrame_.resize(kept);
  }
  const double now = scene_.time().time + kTimeEpsilon;
  WaitQueue* from = nullptr;
  while (const Wake* wake = EarliestDue(now, from)) {
    resumeNow_.push_back(*wake);
    if (from) {
      // Drop the woken front half now and then, so a queue that never empties stays small.
      if (++from->head >= 64 && from->head * 2 >= from->wakes.size()) {
        from->wakes.erase(from->wakes.begin(), from->wakes.begin() + static_cast<std::ptrdiff_t>(from->head));
        from->head = 0;
      }
    } else {
      std::pop_heap(timed_.begin(), timed_.end(), std::greater<>());
      timed_.pop_back();
    }
  }
  for (const Wake& wake : resumeNow_) {
    if (slots_[wake.slot].generation == wake.generation && slots_[wake.slot].handle) Step(wake.slot);
  }
}

}  // namespace platform
