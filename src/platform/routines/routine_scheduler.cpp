#include "platform/routines/routine_scheduler.h"

#include <utility>

#include "platform/core/component.h"
#include "platform/scene/scene.h"

namespace platform {
namespace {

// Waits shorter than this resume on the next frame, like a wait of zero.
constexpr double kTimeEpsilon = 1e-9;

using State = RoutinePlace::State;

}  // namespace

RoutineScheduler::~RoutineScheduler() {
  StopEverything();
}

void RoutineScheduler::StopEverything() {
  for (std::size_t i = running_.size(); i-- > 0;)
    if (i < running_.size()) Stop(*running_[i].routine);
  nextFrame_.Clear();
  for (std::size_t queue = 0; queue < queueCount_; ++queue) queues_[queue].Clear();
  heap_.clear();
}

void RoutineScheduler::Start(Component& owner, Routine routine) {
  const Routine::Handle handle = routine.Release();
  if (!handle) return;
  Promise& promise = handle.promise();
  promise.place.running = static_cast<std::uint32_t>(running_.size());
  running_.push_back({&owner, &promise});
  Step(promise);
}

void RoutineScheduler::StopAll(const Component& owner) {
  // Backwards, so that the routine moved into a freed place has been looked at already.
  for (std::size_t i = running_.size(); i-- > 0;)
    if (i < running_.size() && running_[i].owner == &owner) Stop(*running_[i].routine);
}

void RoutineScheduler::Stop(Promise& routine) {
  RoutinePlace& place = routine.place;
  if (place.state != State::kQueued) {
    // It is on the stack of resumes: destroying its frame now would pull it from under itself.
    place.state = State::kStopping;
    return;
  }
  if (place.queue == kNextFrameQueue)
    nextFrame_.At(place.position) = nullptr;
  else if (place.queue == kHeapQueue)
    heap_[place.position].routine = nullptr;
  else
    queues_[place.queue].At(place.position).routine = nullptr;
  End(routine);
}

void RoutineScheduler::End(Promise& routine) {
  const std::uint32_t index = routine.place.running;
  // From a local copy: reading the moved routine back from running_ would wait on the store.
  const Running moved = running_.back();
  running_[index] = moved;
  moved.routine->place.running = index;
  running_.pop_back();
  Routine::Handle::from_promise(routine).destroy();
}

void RoutineScheduler::SleepTimed(Promise& routine) {
  RoutinePlace& place = routine.place;
  const float wait = routine.wait;
  const std::uint8_t queue = QueueFor(wait);
  place.queue = queue;
  const TimedWake wake{scene_.time().time + wait, order_++, &routine};
  place.position = queue == kHeapQueue ? HeapPush(wake) : queues_[queue].Push(wake);
}

// Kept small and inline: this is the body of every frame pass.
inline void RoutineScheduler::Step(Promise& routine) {
  RoutinePlace& place = routine.place;
  place.state = State::kRunning;
  Routine::Handle handle = Routine::Handle::from_promise(routine);  // the browser's resume() is not const
  handle.resume();
  if (handle.done() || place.state == State::kStopping) [[unlikely]] {
    Finish(routine);
    return;
  }
  place.state = State::kQueued;
  const float wait = routine.wait;
  if (wait > kTimeEpsilon) {
    // Most routines wait as long as they did the last time; the rest look for their queue.
    if (const std::uint8_t queue = place.queue; queue < queueCount_ && queueWaits_[queue] == wait) [[likely]]
      place.position = queues_[queue].Push({scene_.time().time + wait, order_++, &routine});
    else
      SleepTimed(routine);
    return;
  }
  if (const std::uint64_t frame = scene_.time().frameCount; nextFrameMarkFrame_ != frame) [[unlikely]] {
    nextFrameMarkFrame_ = frame;
    nextFrameMark_ = nextFrame_.endPosition();
  }
  place.queue = kNextFrameQueue;
  place.position = nextFrame_.Push(&routine);
}

void RoutineScheduler::Finish(Promise& routine) {
  if (routine.failure) {
    const Component& owner = *running_[routine.place.running].owner;
    try {
      std::rethrow_exception(routine.failure);
    } catch (const std::exception& failure) {
      scene_.ReportFailure(owner, "routine", failure);
    } catch (...) {
      scene_.ReportFailure(owner, "routine", "unknown exception");
    }
  }
  End(routine);
}

std::uint8_t RoutineScheduler::QueueFor(float wait) {
  std::uint8_t spare = kHeapQueue;
  for (std::uint8_t queue = 0; queue < queueCount_; ++queue) {
    if (queueWaits_[queue] == wait) return queue;
    if (spare == kHeapQueue && queues_[queue].empty()) spare = queue;
  }
  if (spare != kHeapQueue) {  // an empty queue can take another length
    queueWaits_[spare] = wait;
    return spare;
  }
  if (queueCount_ == kMaxQueues) return kHeapQueue;
  queueWaits_[queueCount_] = wait;
  return static_cast<std::uint8_t>(queueCount_++);
}

void RoutineScheduler::RunDue() {
  // What suspends from here on waits for a later frame: its wake comes after `limit`.
  const TimedWake limit{scene_.time().time + kTimeEpsilon, order_, nullptr};
  const std::uint64_t frame = scene_.time().frameCount;
  const std::uint32_t nextFrameEnd = nextFrameMarkFrame_ == frame ? nextFrameMark_ : nextFrame_.endPosition();
  nextFrameMarkFrame_ = frame;
  nextFrameMark_ = nextFrameEnd;
  // Positions wrap around, so the distance tells whether the front is still before the end.
  while (static_cast<std::int32_t>(nextFrameEnd - nextFrame_.frontPosition()) > 0)
    if (Promise* routine = nextFrame_.Pop()) Step(*routine);
  RunTimedDue(limit);
}

void RoutineScheduler::RunTimedDue(const TimedWake& limit) {
  dueQueues_.clear();
  for (std::uint8_t queue = 0; queue < queueCount_; ++queue)
    if (!queues_[queue].empty() && queues_[queue].front() < limit) dueQueues_.push_back(queue);
  if (!heap_.empty() && heap_.front() < limit) dueQueues_.push_back(kHeapQueue);
  auto front = [&](std::uint8_t queue) -> const TimedWake* {
    if (queue == kHeapQueue) return heap_.empty() ? nullptr : &heap_.front();
    return queues_[queue].empty() ? nullptr : &queues_[queue].front();
  };
  // Merge the due runs: the queue with the earliest front runs until it passes the front of the
  // next one. Wakes that slept in the same frame share their due time, so the runs are long.
  // A resume only appends wakes that are not due, so the other queues' fronts stay put.
  while (!dueQueues_.empty()) {
    std::size_t earliest = 0;
    for (std::size_t i = 1; i < dueQueues_.size(); ++i)
      if (*front(dueQueues_[i]) < *front(dueQueues_[earliest])) earliest = i;
    TimedWake until = limit;
    for (std::size_t i = 0; i < dueQueues_.size(); ++i)
      if (i != earliest && *front(dueQueues_[i]) < until) until = *front(dueQueues_[i]);
    const std::uint8_t queue = dueQueues_[earliest];
    if (queue == kHeapQueue) {
      while (!heap_.empty() && heap_.front() < until)
        if (Promise* routine = HeapPop()) Step(*routine);
    } else {
      RoutineWakeRing<TimedWake>& ring = queues_[queue];
      while (!ring.empty() && ring.front() < until)
        if (Promise* routine = ring.Pop().routine) Step(*routine);
    }
    if (const TimedWake* next = front(queue); !next || !(*next < limit)) {
      dueQueues_[earliest] = dueQueues_.back();
      dueQueues_.pop_back();
    }
  }
}

void RoutineScheduler::HeapPlace(std::size_t index, const TimedWake& wake) {
  heap_[index] = wake;
  if (wake.routine) wake.routine->place.position = static_cast<std::uint32_t>(index);
}

std::uint32_t RoutineScheduler::HeapPush(const TimedWake& wake) {
  std::size_t index = heap_.size();
  heap_.push_back(wake);
  while (index > 0) {
    const std::size_t parent = (index - 1) / 2;
    if (!(wake < heap_[parent])) break;
    HeapPlace(index, heap_[parent]);
    index = parent;
  }
  heap_[index] = wake;
  return static_cast<std::uint32_t>(index);
}

RoutineScheduler::Promise* RoutineScheduler::HeapPop() {
  Promise* const routine = heap_.front().routine;
  const TimedWake last = heap_.back();
  heap_.pop_back();
  if (heap_.empty()) return routine;
  std::size_t index = 0;
  for (;;) {
    std::size_t child = 2 * index + 1;
    if (child >= heap_.size()) break;
    if (child + 1 < heap_.size() && heap_[child + 1] < heap_[child]) ++child;
    if (!(heap_[child] < last)) break;
    HeapPlace(index, heap_[child]);
    index = child;
  }
  HeapPlace(index, last);
  return routine;
}

}  // namespace platform
