// The audio part owns sound without sound files: synthesis from short recipes, the mixer with its
// pooled voices, the WAV writer and the OpenAL output. It knows nothing of what a sound means; the
// caller decides what plays when.
//
// The mixer: sounds are added once, then played on a small pool of voices. It moves on only when
// it is asked for a block, so its clock is the count of samples it has mixed: a caller that mixes
// one fixed block per game frame gets the same samples from the same calls, run after run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace platform {

using SoundId = std::size_t;

class Mixer {
 public:
  static constexpr int kDefaultSampleRate = 44100;
  static constexpr std::size_t kDefaultVoices = 12;
  // Loops stopping and the mute switch fade over this long instead of clicking.
  static constexpr float kFadeSeconds = 0.03f;

  explicit Mixer(int sampleRate = kDefaultSampleRate, std::size_t voiceCount = kDefaultVoices);

  int sampleRate() const { return sampleRate_; }
  std::int64_t samplesMixed() const { return clock_; }

  // A sound of mono samples in -1..1 that starts at most once every `minGapSeconds`.
  SoundId Add(std::vector<float> samples, float minGapSeconds);

  // Starts `sound` at the next mixed sample, `pitch` times faster. False, and nothing starts, when
  // it last started less than its gap ago. When every voice is busy the oldest sound gives way.
  bool Play(SoundId sound, float gain = 1.0f, float pitch = 1.0f);
  // A held sound: starts repeating when `on` (once; later calls only set the gain), fades out when not.
  void Hold(SoundId sound, bool on, float gain = 1.0f);

  // Muted, the output fades to silence; the voices go on underneath, so a held sound is still
  // there when the sound comes back.
  void SetMuted(bool muted) { muted_ = muted; }
  bool muted() const { return muted_; }

  // Mixes the next samples into `out`, which it overwrites.
  void Mix(std::span<std::int16_t> out);

  std::size_t busyVoices() const;

 private:
  struct Sound {
    std::vector<float> samples;
    std::int64_t gapSamples;
    std::optional<std::int64_t> lastStart;
  };
  struct Voice {
    std::optional<SoundId> sound;
    double position = 0.0;
    double step = 1.0;
    float gain = 0.0f;
    float fade = 1.0f;  // 1 while playing; a stopping loop goes to 0 and frees the voice
    bool held = false;
    bool stopping = false;
    std::int64_t startedAt = 0;
  };

  Voice& FreeVoice();
  Voice* HeldVoice(SoundId sound);
  void MixVoice(Voice& voice, std::span<float> into);

  int sampleRate_;
  float fadeStep_;
  std::vector<Sound> sounds_;
  std::vector<Voice> voices_;
  std::vector<float> block_;
  std::int64_t clock_ = 0;
  bool muted_ = false;
  float master_ = 1.0f;
};

}  // namespace platform
