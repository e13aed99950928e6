#include "app/sound/game_audio.h"

#include <cmath>

#include "game/presentation/sound_switch.h"
#include "platform/audio/wav_file.h"

namespace app {

GameAudio::GameAudio(float frameSeconds, int sampleRate)
    : mixer_(sampleRate),
      sounds_(AddGameSounds(mixer_)),
      block_(static_cast<std::size_t>(std::lround(frameSeconds * static_cast<float>(sampleRate)))) {}

void GameAudio::AfterFrame(const platform::Scene& scene) {
  const bool muted = game::SoundSwitch::IsMuted(scene.persistentSettings());
  mixer_.SetMuted(muted);
  heard_.clear();
  cues_.Observe(scene, heard_);
  const double time = scene.time().time;
  for (const HeardCue& heard : heard_) Start(heard, time, muted);
  if (cues_.drilling() != humming_) {
    humming_ = cues_.drilling();
    mixer_.Hold(sounds_[static_cast<std::size_t>(Cue::DrillHum)], humming_);
    if (humming_ && recording_) played_.push_back({time, Cue::DrillHum, 1.0f});
  }
  mixer_.Mix(block_);
  if (output_) output_->Queue(block_);
  if (recording_) recorded_.insert(recorded_.end(), block_.begin(), block_.end());
}

void GameAudio::Start(const HeardCue& heard, double time, bool muted) {
  if (!mixer_.Play(sounds_[static_cast<std::size_t>(heard.cue)], heard.gain, heard.pitch)) return;
  if (recording_) played_.push_back({time, heard.cue, heard.pitch});
  if (heard.felt && !muted && haptics_) {
    const std::span<const int> pattern = HapticPattern(heard.cue);
    if (!pattern.empty()) haptics_(pattern);
  }
}

bool GameAudio::WriteRecording(const std::filesystem::path& path) const {
  return platform::WriteWav(path, recorded_, mixer_.sampleRate());
}

}  // namespace app
