// Runs the timed routines of a scene: keeps each suspended routine with its owner and the time
// it waits for, resumes the due ones at frame step 4, and destroys the frames of routines whose
// owner is destroyed or deactivated.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/ref.h"
#include "platform/routine.h"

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
  void StopAll(const Component& owner);
  // Destroys every frame; the scene calls it before its objects go.
  void StopEverything();
  // Frame step 4: resumes every routine whose wait has run out, in order of due time.
  void RunDue();
  std::size_t runningCount() const { return slots_.size() - freeSlots_.size(); }

 private:
  struct Slot {
    Routine::Handle handle;
    Component* owner = nullptr;
    std::uint32_t generation = 0;
  };
  struct Wake {
    double due;
    std::uint64_t order;  // ties resume in the order they were suspended
    std::uint32_t slot;
    std::uint32_t generation;
    std::uint64_t frame;  // the frame in which it suspended
    bool operator>(const Wake& other) const {
      return due != other.due ? due > other.due : order > other.order;
    }
  };

  void Step(std::uint32_t slot);
  void Free(std::uint32_t slot);

  Scene& scene_;
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> freeSlots_;
  // Routines that wait the same length wake in the order they slept, so each length keeps a plain
  // queue, already sorted; RunDue merges the fronts. Beyond kMaxQueues lengths the rest share a heap.
  struct WaitQueue {
    float wait;
    std::vector<Wake> wakes;
    std::size_t head = 0;
    bool empty() const { return head == wakes.size(); }
    const Wake& front() const { return wakes[head]; }
  };
  static constexpr std::size_t kMaxQueues = 32;
  void Sleep(const Wake& wake, float wait);
  const Wake* EarliestDue(double now, WaitQueue*& from);

  std::vector<WaitQueue> queues_;
  std::vector<Wake> timed_;      // min-heap on (due, order), for the lengths without a queue
  std::vector<Wake> nextFrame_;  // zero waits, in order
  std::vector<Wake> resumeNow_;  // scratch for RunDue
  std::uint64_t order_ = 0;
};

}  // namespace platform
