// Timed routines through the scene's scheduler against a bare pooled C++20 coroutine in the same
// run: a start that runs to its end at once (start plus end), and resumes of many routines that
// wait for mixed lengths, in ns each and in heap allocations in steady play.
#include <array>
#include <cstdint>
#include <vector>

#include "alloc_counter.h"
#include "peer_report.h"
#include "platform/core/game_object.h"
#include "platform/routines/coroutine_compat.h"
#include "platform/routines/routine.h"
#include "platform/scene/host.h"

namespace {

using platform::Routine;
using platform::WaitSeconds;

constexpr float kDt = 1.0f / 60.0f;
constexpr int kWaiting = 10'000;
// Next frame, one frame, a few frames, and longer: the mix the game's routines use.
constexpr std::array<float, 5> kMixedWaits = {0.0f, kDt, 0.05f, 0.1f, 0.6f};
// Only next-frame waits, which skip the scheduler's timed queue.
constexpr std::array<float, 1> kNextFrameWaits = {0.0f};

struct Runner : platform::Behaviour<Runner> {
  static constexpr std::string_view kTypeName = "Runner";
  std::uint64_t steps = 0;

  Routine Once() {
    ++steps;
    co_return;
  }
  Routine Forever(float wait) {
    for (;;) {
      ++steps;
      co_await WaitSeconds(wait);
    }
  }
};

struct Stage {
  platform::Log log{[](std::string_view) {}};
  platform::Host host{log};
  platform::Scene& scene = host.scene();
  Runner& runner = scene.CreateObject("Runner").AddComponent<Runner>();

  // The part of a frame that routines see: time moves on, then step 4 runs.
  void Frame() {
    platform::Time& time = scene.mutableTime();
    ++time.frameCount;
    time.deltaTime = kDt;
    time.time += kDt;
    scene.routines().RunDue();
  }
};

double AllocationsSince(std::size_t before, double operations) {
  return static_cast<double>(bench::AllocationCount() - before) / operations;
}

void StartEndScheduler(benchmark::State& state) {
  Stage stage;
  stage.runner.StartRoutine(stage.runner.Once());  // the frame pool holds a block from now on
  const std::size_t before = bench::AllocationCount();
  for (auto _ : state) stage.runner.StartRoutine(stage.runner.Once());
  benchmark::DoNotOptimize(stage.runner.steps);
  state.counters["allocs_per_op"] = AllocationsSince(before, static_cast<double>(state.iterations()));
  bench::SetCostPerOperation(state, static_cast<double>(state.iterations()));
}

// Resumes of kWaiting routines that each wait, in turn, one of `waits` between steps.
template <const auto& waits>
void ResumeScheduler(benchmark::State& state) {
  Stage stage;
  for (int i = 0; i < kWaiting; ++i) stage.runner.StartRoutine(stage.runner.Forever(waits[i % waits.size()]));
  for (int i = 0; i < 60; ++i) stage.Frame();  // every queue at its steady size
  const std::uint64_t stepsBefore = stage.runner.steps;
  const std::size_t before = bench::AllocationCount();
  for (auto _ : state) stage.Frame();
  const double resumes = static_cast<double>(stage.runner.steps - stepsBefore);
  state.counters["allocs_per_op"] = AllocationsSince(before, resumes);  // before the next counter allocates
  state.counters["resumes_per_frame"] = resumes / static_cast<double>(state.iterations());
  bench::SetCostPerOperation(state, resumes);
}

// The peer: a coroutine with a one-size free list for its frames and nothing else.
struct BareTask {
  struct promise_type {
    BareTask get_return_object() { return {Handle::from_promise(*this)}; }
    platform::coro::suspend_always initial_suspend() noexcept { return {}; }
    platform::coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() {}

    static std::vector<void*>& FreeBlocks() {
      static std::vector<void*> blocks;
      return blocks;
    }
    static void* operator new(std::size_t size) {
      auto& blocks = FreeBlocks();
      if (blocks.empty()) return ::operator new(size);
      void* block = blocks.back();
      blocks.pop_back();
      return block;
    }
    static void operator delete(void* block, std::size_t) { FreeBlocks().push_back(block); }
  };
  using Handle = platform::coro::coroutine_handle<promise_type>;
  Handle handle;
};

BareTask BareOnce(std::uint64_t& steps) {
  ++steps;
  co_return;
}

BareTask BareForever(std::uint64_t& steps) {
  for (;;) {
    ++steps;
    co_await platform::coro::suspend_always{};
  }
}

void StartEndBare(benchmark::State& state) {
  std::uint64_t steps = 0;
  BareOnce(steps).handle.destroy();
  const std::size_t before = bench::AllocationCount();
  for (auto _ : state) {
    BareTask task = BareOnce(steps);
    task.handle.resume();
    task.handle.destroy();
  }
  benchmark::DoNotOptimize(steps);
  state.counters["allocs_per_op"] = AllocationsSince(before, static_cast<double>(state.iterations()));
  bench::SetCostPerOperation(state, static_cast<double>(state.iterations()));
}

void ResumeBare(benchmark::State& state) {
  std::uint64_t steps = 0;
  std::vector<BareTask> tasks;
  for (int i = 0; i < kWaiting; ++i) tasks.push_back(BareForever(steps));
  const std::size_t before = bench::AllocationCount();
  for (auto _ : state)
    for (BareTask& task : tasks) task.handle.resume();
  benchmark::DoNotOptimize(steps);
  state.counters["allocs_per_op"] = AllocationsSince(before, static_cast<double>(steps));
  bench::SetCostPerOperation(state, static_cast<double>(steps));
  for (BareTask& task : tasks) task.handle.destroy();
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("routine_start_end/scheduler", StartEndScheduler);
  benchmark::RegisterBenchmark("routine_start_end/bare_coroutine", StartEndBare);
  benchmark::RegisterBenchmark("routine_resume/scheduler", ResumeScheduler<kMixedWaits>);
  benchmark::RegisterBenchmark("routine_resume_next_frame/scheduler", ResumeScheduler<kNextFrameWaits>);
  benchmark::RegisterBenchmark("routine_resume/bare_coroutine", ResumeBare);
  return bench::RunWithComparisons(
      argc, argv,
      {
          {"start+end: scheduler / bare coroutine", "routine_start_end/scheduler",
           "routine_start_end/bare_coroutine", 5.0, 30.0},
          {"resume: scheduler / bare coroutine", "routine_resume/scheduler", "routine_resume/bare_coroutine",
           4.0, 15.0},
          {"resume, next frame only: scheduler / bare", "routine_resume_next_frame/scheduler",
           "routine_resume/bare_coroutine", 4.0, 15.0},
      });
}
