// What the effects cost a frame: the logic and the draw list of the built-in site with both
// assistants hired and a bundle collected every half second, with everything shown for feel
// (sound, haptics, money pops, the guide) and with none of it, side by side; and the effects'
// own part alone.
#include <chrono>
#include <memory>
#include <stdexcept>

#include "alloc_counter.h"
#include "app/effects/site_effects.h"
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
constexpr int kCollectEvery = 30;  // frames
constexpr glm::ivec2 kScreen{1280, 720};

struct Stage {
  platform::Log log{[](std::string_view) {}};
  platform::Host host{log};
  platform::MemorySettings settings;
  render::DrawList list;
  std::unique_ptr<app::GameAudio> audio;
  std::unique_ptr<app::SiteEffects> effects;
  int frame = 0;

  explicit Stage(bool shown) {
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
    if (!shown) return;
    audio = std::make_unique<app::GameAudio>(kDt);
    audio->FeelThrough([](std::span<const int>) {});
    effects = std::make_unique<app::SiteEffects>(kDt, true, &settings);
  }

  void Logic() {
    // A bundle collected now and then keeps pops and bills in the air.
    if (++frame % kCollectEvery == 0) game::UiManager::instance->AddCash();
    host.RunFrame(kDt);
    if (audio) audio->AfterFrame(host.scene());
    if (effects) effects->AfterFrame(host.scene(), &settings);
  }
  void Frame() {
    Logic();
    render::FillDrawList(host.scene(), kScreen, list);
    if (effects) effects->AddTo(list);
  }
};

template <bool kShown>
void LogicAndDrawList(benchmark::State& state) {
  Stage stage(kShown);
  for (int i = 0; i < kWarmUpFrames; ++i) stage.Frame();
  const std::size_t before = bench::AllocationCount();
  for (auto _ : state) stage.Frame();
  const double frames = static_cast<double>(state.iterations());
  state.counters["allocs_per_frame"] = static_cast<double>(bench::AllocationCount() - before) / frames;
  state.counters["meshes"] = static_cast<double>(stage.list.meshes.size());
  bench::SetCostPerOperation(state, frames);
}

// The effects' own part of a frame: following the scene and adding to the draw list, timed by
// hand around just those calls while the game plays on between.
void EffectsAlone(benchmark::State& state) {
  Stage stage(true);
  for (int i = 0; i < kWarmUpFrames; ++i) stage.Frame();
  for (auto _ : state) {
    if (++stage.frame % kCollectEvery == 0) game::UiManager::instance->AddCash();
    stage.host.RunFrame(kDt);
    render::FillDrawList(stage.host.scene(), kScreen, stage.list);
    const auto start = std::chrono::steady_clock::now();
    stage.effects->AfterFrame(stage.host.scene(), &stage.settings);
    stage.effects->AddTo(stage.list);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  bench::SetCostPerOperation(state, static_cast<double>(state.iterations()));
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("effects/frame_all_off", LogicAndDrawList<false>);
  benchmark::RegisterBenchmark("effects/frame_all_on", LogicAndDrawList<true>);
  benchmark::RegisterBenchmark("effects/effects_alone", EffectsAlone)->UseManualTime();
  return bench::RunWithComparisons(
      argc, argv,
      {
          {"logic + draw list, all effects on / off", "effects/frame_all_on", "effects/frame_all_off", 1.4},
          {"effects alone / frame with none", "effects/effects_alone/manual_time", "effects/frame_all_off",
           0.2},
      });
}
