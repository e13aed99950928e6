// The game's sound: after each game frame it hears the cues in the scene, starts their sounds on
// the mixer and mixes that frame's block of samples, which goes to the sound card, into a
// recording, or both. The HUD's sound switch (its setting) mutes it, vibration included. It reads
// the scene and the settings and writes neither, so a run plays the same with or without it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "app/sound/game_sounds.h"
#include "app/sound/sound_cues.h"
#include "platform/audio/mixer.h"
#include "platform/audio/openal_output.h"
#include "platform/scene/scene.h"

namespace app {

class GameAudio {
 public:
  struct Played {
    double time;  // game time of the frame after which it started
    Cue cue;
    float pitch;
  };
  // Called with a cue's vibration pattern when a felt cue plays unmuted.
  using Haptics = std::function<void(std::span<const int> pattern)>;

  explicit GameAudio(float frameSeconds, int sampleRate = platform::Mixer::kDefaultSampleRate);

  // Plays each block through `output` from now on.
  void PlayThrough(std::unique_ptr<platform::OpenAlOutput> output) { output_ = std::move(output); }
  // Keeps every block mixed, and a log of the sounds started, from now on.
  void Record() { recording_ = true; }
  void FeelThrough(Haptics haptics) { haptics_ = std::move(haptics); }

  void AfterFrame(const platform::Scene& scene);

  const std::vector<Played>& played() const { return played_; }
  const std::vector<std::int16_t>& recorded() const { return recorded_; }
  bool WriteRecording(const std::filesystem::path& path) const;
  const platform::Mixer& mixer() const { return mixer_; }
  bool outputOpen() const { return output_ && output_->isOpen(); }

 private:
  void Start(const HeardCue& heard, double time, bool muted);

  platform::Mixer mixer_;
  GameSoundIds sounds_;
  SoundCues cues_;
  std::vector<HeardCue> heard_;
  std::vector<std::int16_t> block_;
  std::unique_ptr<platform::OpenAlOutput> output_;
  Haptics haptics_;
  bool recording_ = false;
  bool humming_ = false;
  std::vector<std::int16_t> recorded_;
  std::vector<Played> played_;
};

}  // namespace app
