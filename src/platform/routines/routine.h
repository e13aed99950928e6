// The routines part owns timed routines: the coroutine type, its awaitables, the scheduler that wakes
// them in game time and the slab pool their frames live in. Nothing here knows what a routine does.
//
// Timed routines: coroutines that belong to a component and wait in game time.
//
//   Routine OilGenerator::Fill() {
//     while (count < limit) { Load(); co_await WaitSeconds(0.6f); }
//   }
//   StartRoutine(Fill());
//
// The first step runs inside StartRoutine; a wait resumes at the first frame at which its time
// has passed, never in the frame that suspended. A routine ends at co_return, or when its
// component's object is destroyed or deactivated: its frame is destroyed then, so code after a
// wait never runs on a dead object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

#include "platform/routines/coroutine_compat.h"
#include "platform/routines/frame_pool.h"

namespace platform {

// The scheduler's bookkeeping for one routine. It lives in the coroutine's frame, beside the code
// being resumed, so that waking a routine and queueing it again touch no other table. Kept small:
// a frame that outgrows its block size class costs memory and cache on every resume.
struct RoutinePlace {
  enum class State : std::uint8_t { kRunning, kQueued, kStopping };
  std::uint32_t running = 0;   // index in the scheduler's list of running routines
  std::uint32_t position = 0;  // the wake's place in its queue while queued
  std::uint8_t queue = 0;      // the queue that holds its wake, or last held it
  State state = State::kRunning;
};

class Routine {
 public:
  struct promise_type {
    float wait = 0.0f;  // seconds asked for by the last suspension
    RoutinePlace place;
    std::exception_ptr failure;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { failure = std::current_exception(); }

    static void* operator new(std::size_t size) { return frame_pool::Allocate(size); }
    static void operator delete(void* block, std::size_t size) { frame_pool::Release(block, size); }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  // Hands the coroutine to the scheduler.
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

struct WaitSeconds {
  // Spelled out because the browser's compiler (clang 14) cannot build aggregates from parentheses.
  constexpr explicit WaitSeconds(float wait) : seconds(wait) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const noexcept { handle.promise().wait = seconds; }
  void await_resume() const noexcept {}
};

// Resumes on the next frame; the same as WaitSeconds(0).
struct NextFrame : WaitSeconds {
  NextFrame() : WaitSeconds{0.0f} {}
};

}  // namespace platform
