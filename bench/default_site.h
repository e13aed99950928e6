// The built-in site as the game's benchmarks play it: on a headless host with its settings in
// memory, and the measuring loops they share. It counts heap allocations through alloc_counter.h,
// so include it in one file of a benchmark program.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "alloc_counter.h"
#include "embedded/oil_site.h"
#include "game/core/tags.h"
#include "game/core/ui_manager.h"
#include "game/game_components.h"
#include "peer_report.h"
#include "platform/core/log.h"
#include "platform/scene/host.h"
#include "platform/scene_file/scene_file.h"
#include "platform/services/settings.h"

namespace bench {

inline constexpr float kFrameSeconds = 1.0f / 60.0f;

// A host with an empty scene and no settings until Load; the log keeps quiet unless given a sink.
struct DefaultSite {
  platform::Log log;
  platform::Host host{log};
  platform::MemorySettings settings;

  explicit DefaultSite(platform::Log::Sink sink = [](std::string_view) {}) : log(std::move(sink)) {}

  // Throws when the built-in site does not load.
  void Load() {
    platform::ComponentRegistry registry;
    platform::RegisterEngineComponents(registry);
    game::RegisterGameComponents(registry);
    const platform::SceneRules rules{registry, game::tags::IsKnownTag};
    host.UsePersistentSettings(&settings);
    platform::SceneLoad load =
        platform::LoadSceneText("oil_site.json", scenes::kOilSite, rules, host.NewScene());
    if (!load.scene) throw std::runtime_error("the default scene did not load");
    host.LoadScene(std::move(load.scene));
  }

  // After the first frame (the managers are there by then): cans are picked, thrown and placed,
  // and cars fill up and pay.
  void HireBothAssistants() {
    host.RunFrame(kFrameSeconds);
    game::UiManager::instance->HireAssistant();
    game::UiManager::instance->HireSecondAssistant();
  }
};

// Runs `frame` once an iteration; counts heap allocations and the cost per frame.
template <class Frame>
void TimeFrames(benchmark::State& state, Frame&& frame) {
  const std::size_t before = AllocationCount();
  for (auto _ : state) frame();
  const double frames = static_cast<double>(state.iterations());
  state.counters["allocs_per_frame"] = static_cast<double>(AllocationCount() - before) / frames;
  SetCostPerOperation(state, frames);
}

// Times by hand only `timed` of each iteration, `untimed` running before it: one part of a
// frame while the game plays on between (register with UseManualTime).
template <class Untimed, class Timed>
void TimePartOfFrames(benchmark::State& state, Untimed&& untimed, Timed&& timed) {
  for (auto _ : state) {
    untimed();
    const auto start = std::chrono::steady_clock::now();
    timed();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  SetCostPerOperation(state, static_cast<double>(state.iterations()));
}

}  // namespace bench
