// What the effects cost a frame: the logic and the draw list of the built-in site with both
// assistants hired and a bundle collected every half second, with everything shown for feel
// (sound, haptics, money pops, the guide) and with none of it, side by side; and the effects'
// own part alone, with the heap allocations a frame of the sound and of the effects make.
#include <cstddef>
#include <memory>
#include <span>

#include "app/effects/site_effects.h"
#include "app/sound/game_audio.h"
#include "default_site.h"
#include "game/core/ui_manager.h"
#include "peer_report.h"
#include "render/draw_list.h"
#include "render/scene_view.h"

namespace {

constexpr int kWarmUpFrames = 60 * 30;
constexpr int kCollectEvery = 30;  // frames
constexpr glm::ivec2 kScreen{1280, 720};

struct Stage {
  bench::DefaultSite site;
  render::DrawList list;
  std::unique_ptr<app::GameAudio> audio;
  std::unique_ptr<app::SiteEffects> effects;
  int frame = 0;
  std::size_t soundAllocations = 0;
  std::size_t effectsAllocations = 0;

  explicit Stage(bool shown) {
    site.Load();
    site.HireBothAssistants();
    if (shown) {
      audio = std::make_unique<app::GameAudio>(bench::kFrameSeconds);
      audio->FeelThrough([](std::span<const int>) {});
      effects = std::make_unique<app::SiteEffects>(bench::kFrameSeconds, true, &site.settings);
    }
    for (int i = 0; i < kWarmUpFrames; ++i) Frame();
  }

  // The game's frame and the scene's draw list, without the effects.
  void GameFrame() {
    // A bundle collected now and then keeps pops and bills in the air.
    if (++frame % kCollectEvery == 0) game::UiManager::instance->AddCash();
    site.host.RunFrame(bench::kFrameSeconds);
    if (audio) {
      const std::size_t before = bench::AllocationCount();
      audio->AfterFrame(site.host.scene());
      soundAllocations += bench::AllocationCount() - before;
    }
    render::FillDrawList(site.host.scene(), kScreen, list);
  }
  void Effects() {
    if (!effects) return;
    const std::size_t before = bench::AllocationCount();
    effects->AfterFrame(site.host.scene(), &site.settings);
    effects->AddTo(list);
    effectsAllocations += bench::AllocationCount() - before;
  }
  void Frame() {
    GameFrame();
    Effects();
  }
};

template <bool kShown>
void LogicAndDrawList(benchmark::State& state) {
  Stage stage(kShown);
  bench::TimeFrames(state, [&] { stage.Frame(); });
  state.counters["meshes"] = static_cast<double>(stage.list.meshes.size());
}

// The effects' own part of a frame: following the scene and adding to the draw list; and how
// many heap allocations a frame the sound and the effects make.
void EffectsAlone(benchmark::State& state) {
  Stage stage(true);
  const std::size_t soundBefore = stage.soundAllocations;
  const std::size_t effectsBefore = stage.effectsAllocations;
  bench::TimePartOfFrames(
      state, [&] { stage.GameFrame(); }, [&] { stage.Effects(); });
  const double frames = static_cast<double>(state.iterations());
  state.counters["sound_allocs_per_frame"] =
      static_cast<double>(stage.soundAllocations - soundBefore) / frames;
  state.counters["effects_allocs_per_frame"] =
      static_cast<double>(stage.effectsAllocations - effectsBefore) / frames;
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
