// Tween costs against tweeny, measured on the same work in the same run: advancing 64k float
// tweens and 50k position tweens (per tween), next to a bare struct-of-arrays loop with the
// OutQuad ease as the floor; and what a start costs, in time and in heap allocations, in
// steady play.
#include <cstdint>  // before tweeny, whose headers use the fixed-width types without it

#include <tweeny/tweeny.h>

#include <vector>

#include "alloc_counter.h"
#include "peer_report.h"
#include "platform/core/game_object.h"
#include "platform/scene/host.h"
#include "platform/tweens/tween_pool.h"

namespace {

using platform::Vec3;

// Power-of-two count of 65,536; setup and the cost figure use the same constant, so the figure
// stays per tween if it changes.
constexpr int kFloatTweens = 64 * 1024;
constexpr int kPositionTweens = 50'000;
constexpr float kDt = 1.0f / 60.0f;
// A whole number of milliseconds, since tweeny's integer `step` counts in duration units while its
// float overload takes a fraction of the whole tween. It is therefore slightly shorter than `kDt`,
// which is about 16.67 ms, but the work per step is the same.
constexpr std::int32_t kDtMs = 16;

// Long enough that no tween ends while it is measured, however many frames that takes; varied
// so that no two are alike.
float DurationOf(int i) {
  // Seconds, from 1,000,000 to 1,000,999. The upper limit matters to the tweeny runs: times 1000
  // it is about 1.001e9 ms, which still fits a 32-bit integer.
  return 1e6f + static_cast<float>(i % 1000);
}
// Cycles through 1 to 7 and never gives 0, so a tween that begins at 0 always has a distance to
// cover.
float EndOf(int i) {
  return 1.0f + static_cast<float>(i % 7);
}
// Each axis takes the next value of the cycle, so the axes differ: i = 5 gives {6, 7, 1}.
Vec3 TargetOf(int i) {
  return {EndOf(i), EndOf(i + 1), EndOf(i + 2)};
}

// Gives the float tweens a component as owner and keeps their targets in one contiguous array,
// like the plain vectors of the peers.
struct Values : platform::Behaviour<Values> {
  static constexpr std::string_view kTypeName = "Values";
  std::vector<float> values;
};

// A host with a silent log, its scene ready to play.
struct Stage {
  // Declaration order matters: the host is built from the log and the scene reference comes from
  // the host. Destruction runs backwards, so the log outlives the host.
  platform::Log log{[](std::string_view) {}};
  platform::Host host{log};
  platform::Scene& scene = host.scene();
};

void FloatPool(benchmark::State& state) {
  Stage stage;
  auto& holder = stage.scene.CreateObject("Holder").AddComponent<Values>();
  // Sized in full before any tween starts, because growing the vector later would move the
  // elements handed to the tweens.
  holder.values.assign(kFloatTweens, 0.0f);
  for (int i = 0; i < kFloatTweens; ++i)
    stage.scene.tweens().Float(holder, holder.values[i], EndOf(i), DurationOf(i));
  // Only the loop is timed; creating the object and starting the tweens stay outside the figure.
  for (auto _ : state) {
    stage.scene.tweens().Advance(kDt);
    // Makes the compiler treat the written values as observed, so it can't drop the stores of one
    // frame because the next overwrites them.
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(holder.values.data());
  // One iteration is a whole frame, so 10 iterations count as 655,360 operations and the result
  // reads as ns per tween.
  bench::SetCostPerOperation(state, static_cast<double>(state.iterations()) * kFloatTweens);
}

void FloatTweeny(benchmark::State& state) {
  std::vector<float> values(kFloatTweens, 0.0f);
  std::vector<tweeny::tween<float>> tweens;
  tweens.reserve(kFloatTweens);
  for (int i = 0; i < kFloatTweens; ++i)
    tweens.push_back(tweeny::from(0.0f)
                         .to(EndOf(i))
                         .during(static_cast<std::uint32_t>(DurationOf(i) * 1000.0f))
                         .via(tweeny::easing::quadraticOut));
  for (auto _ : state) {
    // `step` both advances the tween and returns its value; storing it gives this loop the same
    // output array as the pool run.
    for (int i = 0; i < kFloatTweens; ++i) values[i] = tweens[i].step(kDtMs);
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(values.data());
  bench::SetCostPerOperation(state, static_cast<double>(state.iterations()) * kFloatTweens);
}

// The floor: the same arithmetic with nothing around it.
void FloatBareLoop(benchmark::State& state) {
  std::vector<float> elapsed(kFloatTweens, 0.0f), invDuration(kFloatTweens), from(kFloatTweens, 0.0f),
      to(kFloatTweens), values(kFloatTweens, 0.0f);
  for (int i = 0; i < kFloatTweens; ++i) {
    // Divided once here so that the timed loop only multiplies.
    invDuration[i] = 1.0f / DurationOf(i);
    to[i] = EndOf(i);
  }
  for (auto _ : state) {
    for (int i = 0; i < kFloatTweens; ++i) {
      elapsed[i] += kDt;
      // Progress is capped at 1, which would hold a finished tween on its end value. Halfway, t =
      // 0.5 and the ease gives 0.5 * 1.5 = 0.75, so a tween from 0 to 4 stands at 3.
      const float t = std::min(elapsed[i] * invDuration[i], 1.0f);
      values[i] = from[i] + (to[i] - from[i]) * (t * (2.0f - t));
    }
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(values.data());
  bench::SetCostPerOperation(state, static_cast<double>(state.iterations()) * kFloatTweens);
}

// The pointers refer to objects owned by `scene`, so the caller must keep its stage alive as long
// as it uses them. Index i here pairs with tween i in both position benchmarks.
std::vector<platform::Transform*> MakeObjects(platform::Scene& scene, int count) {
  std::vector<platform::Transform*> transforms;
  for (int i = 0; i < count; ++i) transforms.push_back(&scene.CreateObject("O").transform());
  return transforms;
}

void PositionPool(benchmark::State& state) {
  Stage stage;
  const auto transforms = MakeObjects(stage.scene, kPositionTweens);
  for (int i = 0; i < kPositionTweens; ++i)
    stage.scene.tweens().Move(*transforms[i], TargetOf(i), DurationOf(i));
  for (auto _ : state) {
    stage.scene.tweens().Advance(kDt);
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(transforms.back()->position());
  bench::SetCostPerOperation(state, static_cast<double>(state.iterations()) * kPositionTweens);
}

void PositionTweeny(benchmark::State& state) {
  // The peer writes to real scene transforms too, so both sides pay for `SetPosition` or its
  // equivalent and the ratio compares the tweening around it.
  Stage stage;
  const auto transforms = MakeObjects(stage.scene, kPositionTweens);
  std::vector<tweeny::tween<float, float, float>> tweens;
  tweens.reserve(kPositionTweens);
  for (int i = 0; i < kPositionTweens; ++i) {
    const Vec3 target = TargetOf(i);
    tweens.push_back(tweeny::from(0.0f, 0.0f, 0.0f)
                         .to(target.x, target.y, target.z)
                         .during(static_cast<std::uint32_t>(DurationOf(i) * 1000.0f))
                         .via(tweeny::easing::quadraticOut));
  }
  for (auto _ : state) {
    for (int i = 0; i < kPositionTweens; ++i) {
      const auto& p = tweens[i].step(kDtMs);
      transforms[i]->SetPosition({p[0], p[1], p[2]});
    }
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(transforms.back()->position());
  bench::SetCostPerOperation(state, static_cast<double>(state.iterations()) * kPositionTweens);
}

// A start with an id and a completion, then its kill: the pool's own bookkeeping, no frame.
void StartPool(benchmark::State& state) {
  Stage stage;
  platform::Transform& can = stage.scene.CreateObject("Can").transform();
  int completions = 0;
  platform::TweenPool& tweens = stage.scene.tweens();
  // One start and kill before counting, so that allocations made on first use don't show up in the
  // per-start figure.
  tweens.Kill(
      tweens.Move(can, {1, 2, 3}, 0.3f, {.id = "Warm", .onComplete = [&completions] { ++completions; }}));
  const std::size_t allocationsBefore = bench::AllocationCount();
  for (auto _ : state) {
    const platform::TweenHandle handle =
        tweens.Move(can, {1, 2, 3}, 0.3f, {.id = "Shake", .onComplete = [&completions] { ++completions; }});
    benchmark::DoNotOptimize(handle);
    // Nothing advances time in this loop, so without the kill the tweens would pile up and each
    // start would meet a larger pool.
    tweens.Kill(handle);
  }
  // The right side of an assignment is evaluated first, so the allocation count is read before the
  // new counter entry can allocate.
  state.counters["allocs_per_start"] = static_cast<double>(bench::AllocationCount() - allocationsBefore) /
                                       static_cast<double>(state.iterations());
  bench::SetCostPerOperation(state, static_cast<double>(state.iterations()));
}

// Each tween is a local that dies at the end of its iteration, the counterpart of the kill in
// `StartPool`. The 300 ms match the 0.3 s there, and the single step makes the result depend on
// the tween.
void StartTweeny(benchmark::State& state) {
  float sum = 0.0f;
  const std::size_t allocationsBefore = bench::AllocationCount();
  for (auto _ : state) {
    auto tween =
        tweeny::from(0.0f, 0.0f, 0.0f).to(1.0f, 2.0f, 3.0f).during(300).via(tweeny::easing::quadraticOut);
    sum += tween.step(kDtMs)[0];
  }
  benchmark::DoNotOptimize(sum);
  state.counters["allocs_per_start"] = static_cast<double>(bench::AllocationCount() - allocationsBefore) /
                                       static_cast<double>(state.iterations());
  bench::SetCostPerOperation(state, static_cast<double>(state.iterations()));
}

// The drill's pattern in steady play: four tweens started each frame on three transforms, each
// living up to 0.65 s, with completions; after a warm-up no start may touch the heap.
void DrillSteadyPlay(benchmark::State& state) {
  Stage stage;
  platform::Transform& drill = stage.scene.CreateObject("Drill").transform();
  platform::Transform& arrow = stage.scene.CreateObject("Arrow").transform();
  platform::Transform& debris = stage.scene.CreateObject("Debris").transform();
  platform::TweenPool& tweens = stage.scene.tweens();
  int completions = 0;
  // One simulated frame, shared by warm-up and measurement so both do identical work. Targets are
  // relative to the current position, so the objects keep travelling instead of tweening to where
  // they already are.
  auto frame = [&] {
    tweens.MoveY(drill, drill.position().y - 0.01f, 0.6f, {.onComplete = [&completions] { ++completions; }});
    tweens.MoveY(arrow, arrow.position().y - 7.0f, 0.6f);
    tweens.MoveY(debris, debris.position().y - 0.01f, 0.65f, {.id = "Debris"});
    tweens.RotateBy(drill, {0, 360, 0}, 0.2f, {.ease = platform::Ease::Linear});
    tweens.Advance(kDt);
  };
  // 120 frames are 2 s, about three times the longest life of 0.65 s (39 frames), so tweens are
  // ending as well as starting by the time counting begins.
  for (int i = 0; i < 120; ++i) frame();  // the pool reaches its steady size
  const std::size_t allocationsBefore = bench::AllocationCount();
  for (auto _ : state) frame();
  benchmark::DoNotOptimize(completions);
  const std::size_t allocations =
      bench::AllocationCount() - allocationsBefore;  // before the counters allocate
  // Four starts per frame, hence the factor: 400 allocations over 100 frames would read as 1.0. No
  // cost per operation is set, so this benchmark can't appear in the comparison table.
  state.counters["allocs_per_start"] =
      static_cast<double>(allocations) / (4.0 * static_cast<double>(state.iterations()));
  state.counters["alive"] = static_cast<double>(tweens.count());
}

}  // namespace

// The registered names are the keys the comparisons look up. They must match exactly, since a
// comparison with a name that has no result is skipped without a message.
int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("float_update/pool", FloatPool);
  benchmark::RegisterBenchmark("float_update/tweeny", FloatTweeny);
  benchmark::RegisterBenchmark("float_update/bare_soa_loop", FloatBareLoop);
  benchmark::RegisterBenchmark("position_update/pool", PositionPool);
  benchmark::RegisterBenchmark("position_update/tweeny", PositionTweeny);
  benchmark::RegisterBenchmark("start_and_kill/pool", StartPool);
  benchmark::RegisterBenchmark("start/tweeny", StartTweeny);
  benchmark::RegisterBenchmark("drill_steady_play/pool", DrillSteadyPlay);
  // The last number is the largest accepted ratio of subject to peer: with 1/5, 2 ns against 12 ns
  // gives 0.17 and is met, while 3 ns gives 0.25 and is missed. The absolute bound is left out, so
  // only ratios count here.
  return bench::RunWithComparisons(
      argc, argv,
      {
          {"float update: pool / tweeny", "float_update/pool", "float_update/tweeny", 1.0 / 5.0},
          {"float update: pool / bare SoA loop", "float_update/pool", "float_update/bare_soa_loop", 2.0},
          {"position update: pool / tweeny", "position_update/pool", "position_update/tweeny", 1.0},
          {"position / float update (pool)", "position_update/pool", "float_update/pool", 3.0},
          {"start: pool (with kill) / tweeny", "start_and_kill/pool", "start/tweeny", 1.0},
      });
}
