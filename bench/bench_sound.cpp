// What the game's sound costs a frame: the logic and the draw list of the built-in site with both
// assistants hired (so cans are picked, thrown and placed, cars fill up and pay), with the sound
// hearing and mixing each frame and without, side by side; and the sound's own part alone.
#include <chrono>
#include <memory>
#include <stdexcept>

#include "alloc_counter.h"
#include "app/sound/game_audio.h"
#include "embedded/oil_site.h"
#include "game/core/tags.h"
#include "game/core/ui_manager.h"
#include "game/game_components.h"
#include "peer_report.h"
#include "platform/scene/host.h"
#include "platform/scene_file/scene_file.h"
#include "platform/services/settings.h"
#include "render/draw_list.h"
#include "render/scene_view.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 60 * 30;
constexpr glm::ivec2 kScreen{1280, 720};

struct Stage {
  platform::Log log{[](std::string_view) {}};
  platform::Host host{log};
  platform::MemorySettings settings;
  render::DrawList list;
  std::unique_ptr<app::GameAudio> audio;

  explicit Stage(bool sound) {
    platform::ComponentRegistry registry;
    platform::RegisterEngineComponents(registry);
    game::RegisterGameComponents(registry);
    const platform::SceneRules rules{registry, game::tags::IsKnownTag};
    host.UsePersistentSettings(&settings);
    platform::SceneLoad load =
        platform::LoadSceneText("oil_site.json", scenes::kOilSite, rules, host.NewScene());
    if (!load.scene) throw std::runtime_error("the default scene did not load");
    host.LoadScene(std::move(load.scene));
    host.RunFrame(kDt);
    game::UiManager::instance->HireAssistant();
    game::UiManager::instance->HireSecondAssistant();
    if (sound) audio = std::make_unique<app::GameAudio>(kDt);
  }

  void Logic() {
    host.RunFrame(kDt);
    if (audio) audio->AfterFrame(host.scene());
  }
  void Frame() {
    Logic();
    render::FillDrawList(host.scene(), kScreen, list);
  }
};

template <bool kSound>
void LogicAndDrawList(benchmark::State& state) {
  Stage stage(kSound);
  for (int i = 0; i < kWarmUpFrames; ++i) stage.Frame();
  const std::size_t before = bench::AllocationCount();
  for (auto _ : state) stage.Frame();
  const double frames = static_cast<double>(state.iterations());
  state.counters["allocs_per_frame"] = static_cast<double>(bench::AllocationCount() - before) / frames;
  if (stage.audio) state.counters["voices"] = static_cast<double>(stage.audio->mixer().busyVoices());
  bench::SetCostPerOperation(state, frames);
}

// The sound's own part of a frame: hearing the scene and mixing one block, timed by hand around
// just that call while the game plays on between.
void SoundAlone(benchmark::State& state) {
  Stage stage(true);
  for (int i = 0; i < kWarmUpFrames; ++i) stage.Frame();
  for (auto _ : state) {
    stage.host.RunFrame(kDt);
    const auto start = std::chrono::steady_clock::now();
    stage.audio->AfterFrame(stage.host.scene());
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  bench::SetCostPerOperation(state, static_cast<double>(state.iterations()));
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("sound/frame_sound_off", LogicAndDrawList<false>);
  benchmark::RegisterBenchmark("sound/frame_sound_on", LogicAndDrawList<true>);
  benchmark::RegisterBenchmark("sound/sound_alone", SoundAlone)->UseManualTime();
  return bench::RunWithComparisons(
      argc, argv,
      {
          {"logic + draw list, sound on / off", "sound/frame_sound_on", "sound/frame_sound_off", 1.25},
          {"sound alone / frame without sound", "sound/sound_alone/manual_time", "sound/frame_sound_off",
           0.25},
      });
}
