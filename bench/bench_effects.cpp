// What the effects cost a frame: the logic and the draw list of the built-in site with both
// assistants hired and a bundle collected every half second, with everything shown for feel
// (sound, haptics, money pops, the guide) and with none of it, side by side; and the effects'
// own part alone.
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
    if (audio) audio->AfterFrame(site.host.scene());
    render::FillDrawList(site.host.scene(), kScreen, list);
  }
  void Effects() {
    if (!effects) return;
    effects->AfterFrame(site.host.scene(), &site.settings);
    effects->AddTo(list);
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

// The effects' own part of a frame: following the scene and adding to the draw list.
void EffectsAlone(benchmark::State& state) {
  Stage stage(true);
  bench::TimePartOfFrames(
      state, [&] { stage.GameFrame(); }, [&] { stage.Effects(); });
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
