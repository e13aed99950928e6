// Runs the timed routines of a scene: keeps each suspended routine's wake in a queue by the time
// it waits for, resumes the due ones at frame step 4, and destroys the frames of routines whose
// owner is destroyed or deactivated.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/routines/routine.h"
#include "platform/routines/routine_wake_ring.h"

namespace platform {

class Component;
class Scene;

class RoutineScheduler {
 public:
  explicit RoutineScheduler(Scene& scene) : scene_(scene) {}
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  // Runs the first step now; the caller has checked that the owner is active.
  void Start(Component& owner, Routine routine);
  // A routine that is running at this moment (it stopped its own owner) ends when it next suspends.
  void StopAll(const Component& owner);
  // Destroys every frame; the scene calls it before its objects go.
  void StopEverything();
  // Frame step 4: resumes every routine whose wait has run out, in order of due time.
  void RunDue();
  std::size_t runningCount() const { return running_.size(); }

 private:
  using Promise = Routine::promise_type;

  struct TimedWake {
    double due;
    std::uint64_t order;  // ties resume in the order they were suspended
    Promise* routine;     // null once the routine has been stopped
    bool operator<(const TimedWake& other) const {
      return due != other.due ? due < other.due : order < other.order;
    }
  };

  struct Running {
    const Component* owner;
    Promise* routine;
  };

  // Queue numbers beyond the timed queues.
  static constexpr std::uint8_t kNextFrameQueue = 0xff;
  static constexpr std::uint8_t kHeapQueue = 0xfe;
  // Routines that wait the same length wake in the order they slept, so each length keeps a plain
  // queue, already sorted, and RunDue merges the queues' due runs. Beyond kMaxQueues lengths at
  // once the rest share a heap.
  static constexpr std::size_t kMaxQueues = 32;

  void Step(Promise& routine);
  void SleepTimed(Promise& routine);  // in a queue other than the one it used last
  void Finish(Promise& routine);
  void Stop(Promise& routine);
  void End(Promise& routine);
  std::uint8_t QueueFor(float wait);
  void RunTimedDue(const TimedWake& limit);

  // The overflow heap, a min-heap on (due, order); each move tells the routine its new place.
  std::uint32_t HeapPush(const TimedWake& wake);
  Promise* HeapPop();
  void HeapPlace(std::size_t index, const TimedWake& wake);

  Scene& scene_;
  std::vector<Running> running_;
  RoutineWakeRing<Promise*> nextFrame_;  // zero waits, in order
  // Where the next-frame wakes that slept in the current frame begin: RunDue leaves those.
  std::uint64_t nextFrameMarkFrame_ = ~std::uint64_t{0};
  std::uint32_t nextFrameMark_ = 0;
  // In place, so that a resume that adds a queue moves no other.
  std::size_t queueCount_ = 0;
  std::array<float, kMaxQueues> queueWaits_{};  // the length each timed queue is for, scanned on its own
  std::array<RoutineWakeRing<TimedWake>, kMaxQueues> queues_;
  std::vector<TimedWake> heap_;
  std::vector<std::uint8_t> dueQueues_;  // scratch for RunDue
  std::uint64_t order_ = 0;
};

}  // namespace platform
