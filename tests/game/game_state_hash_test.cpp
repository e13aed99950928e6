// The built-in site played from input frames: a recording of a run replays to the same state
// hashes, and one frame of different input changes the hash from that frame on.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "embedded/oil_site.h"
#include "game/core/game_state_hash.h"
#include "game/core/tags.h"
#include "game/core/ui_manager.h"
#include "game/game_components.h"
#include "platform/input/input_recording.h"
#include "platform/input/input_script.h"
#include "platform/scene/host.h"
#include "platform/scene_file/component_registry.h"
#include "platform/scene_file/scene_file.h"
#include "platform/services/settings.h"

namespace {

using platform::InputFrame;

constexpr float kDt = 1.0f / 60.0f;
constexpr int kHashEvery = 30;  // frames

struct Sample {
  int frame;
  std::uint64_t hash;
};

// A whole game in a host of its own, as a fresh process plays it.
std::vector<Sample> PlaySite(const std::vector<InputFrame>& frames) {
  platform::Log log([](std::string_view) {});
  platform::ComponentRegistry registry;
  platform::RegisterEngineComponents(registry);
  game::RegisterGameComponents(registry);
  platform::MemorySettings settings;
  platform::Host host(log);
  host.UsePersistentSettings(&settings);
  platform::SceneLoad load = platform::LoadSceneText("oil_site.json", scenes::kOilSite,
                                                     {registry, game::tags::IsKnownTag}, host.NewScene());
  EXPECT_TRUE(load.faults.empty());
  if (!load.scene) return {};
  host.LoadScene(std::move(load.scene));
  std::vector<Sample> samples;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    host.RunFrame(kDt, frames[i]);
    const int frame = static_cast<int>(i + 1);
    if (frame % kHashEvery == 0) samples.push_back({frame, game::GameStateHash(host.scene())});
  }
  return samples;
}

// Walks about the open ground in front of the start, taps the pointer and collects the first cash.
std::vector<InputFrame> ScriptedFrames() {
  std::vector<platform::InputScript::Error> errors;
  platform::InputScript script = platform::InputScript::Parse(
      "0 stick 0 -1\n0.6 stick 1 0\n1.8 stick 0.6 0.8\n3.0 stick -1 0\n3.5 pointer 900 500\n"
      "4.0 pointer 950 450\n4.5 pointer up\n5.0 stick 0 0\n",
      errors);
  EXPECT_TRUE(errors.empty());
  std::vector<InputFrame> frames;
  for (int i = 1; i <= 360; ++i) frames.push_back(script.FrameAt(i * static_cast<double>(kDt)));
  return frames;
}

TEST(GameStateHashTest, ARecordedRunReplaysToTheSameHashes) {
  const std::vector<InputFrame> played = ScriptedFrames();
  platform::InputRecorder recorder({});
  for (const InputFrame& frame : played) recorder.Add(frame);
  std::vector<platform::InputRecording::Error> errors;
  platform::InputRecording recording = platform::InputRecording::Parse(recorder.Text(), errors);
  ASSERT_TRUE(errors.empty());
  std::vector<InputFrame> replayed;
  while (!recording.finished()) replayed.push_back(recording.Next());

  const std::vector<Sample> original = PlaySite(played);
  const std::vector<Sample> replay = PlaySite(replayed);
  ASSERT_EQ(original.size(), 12u);
  ASSERT_EQ(replay.size(), original.size());
  for (std::size_t i = 0; i < original.size(); ++i)
    EXPECT_EQ(replay[i].hash, original[i].hash) << "at frame " << original[i].frame;
  // Not a constant: the game moved on between samples.
  for (std::size_t i = 1; i < original.size(); ++i) EXPECT_NE(original[i].hash, original[i - 1].hash);
}

TEST(GameStateHashTest, OneFrameOfOtherInputChangesTheHashFromThatFrameOn) {
  const std::vector<InputFrame> played = ScriptedFrames();
  const std::vector<Sample> original = PlaySite(played);
  // Frames whose input the next physics step takes up (a frame without one overwrites it unseen).
  for (const int changed : {91, 151, 241}) {
    std::vector<InputFrame> other = played;
    other[changed - 1].stick = platform::Vec2(0.0f, 1.0f);  // frame `changed` is element changed - 1
    const std::vector<Sample> samples = PlaySite(other);
    ASSERT_EQ(samples.size(), original.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
      if (samples[i].frame < changed) {
        EXPECT_EQ(samples[i].hash, original[i].hash)
            << "frame " << samples[i].frame << ", changed " << changed;
      } else {
        EXPECT_NE(samples[i].hash, original[i].hash)
            << "frame " << samples[i].frame << ", changed " << changed;
      }
    }
  }
}

}  // namespace
