// What the game's sound costs a frame: the logic and the draw list of the built-in site with both
// assistants hired (so cans are picked, thrown and placed, cars fill up and pay), with the sound
// hearing and mixing each frame and without, side by side; and the sound's own part alone.
#include <memory>

#include "app/sound/game_audio.h"
#include "default_site.h"
#include "peer_report.h"
#include "render/draw_list.h"
#include "render/scene_view.h"

namespace {

constexpr int kWarmUpFrames = 60 * 30;
constexpr glm::ivec2 kScreen{1280, 720};

struct Stage {
  bench::DefaultSite site;
  render::DrawList list;
  std::unique_ptr<app::GameAudio> audio;

  explicit Stage(bool sound) {
    site.Load();
    site.HireBothAssistants();
    if (sound) audio = std::make_unique<app::GameAudio>(bench::kFrameSeconds);
    for (int i = 0; i < kWarmUpFrames; ++i) Frame();
  }

  void Frame() {
    site.host.RunFrame(bench::kFrameSeconds);
    if (audio) audio->AfterFrame(site.host.scene());
    render::FillDrawList(site.host.scene(), kScreen, list);
  }
};

template <bool kSound>
void LogicAndDrawList(benchmark::State& state) {
  Stage stage(kSound);
  bench::TimeFrames(state, [&] { stage.Frame(); });
  if (stage.audio) state.counters["voices"] = static_cast<double>(stage.audio->mixer().busyVoices());
}

// The sound's own part of a frame: hearing the scene and mixing one block.
void SoundAlone(benchmark::State& state) {
  Stage stage(true);
  bench::TimePartOfFrames(
      state, [&] { stage.site.host.RunFrame(bench::kFrameSeconds); },
      [&] { stage.audio->AfterFrame(stage.site.host.scene()); });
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
