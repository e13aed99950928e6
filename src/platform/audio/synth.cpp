#include "platform/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace platform {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// A fixed-seed generator, so a noise tone is the same in every build and run.
class NoiseSource {
 public:
  float Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
  }

 private:
  std::uint32_t state_ = 0x2545F491u;
};

float WaveAt(Wave wave, float phase) {
  switch (wave) {
    case Wave::Sine:
      return std::sin(kTwoPi * phase);
    case Wave::Triangle:
      return 4.0f * std::abs(phase - 0.5f) - 1.0f;
    case Wave::Square:
      // Softened, so short beeps stay gentle.
      return phase < 0.5f ? 0.6f : -0.6f;
    case Wave::Noise:
      break;
  }
  return 0.0f;
}

float Envelope(const Tone& tone, float t) {
  const float rise = tone.attack > 0.0f ? std::min(t / tone.attack, 1.0f) : 1.0f;
  if (tone.sustained) return rise;
  const float left = 1.0f - t / tone.seconds;
  return rise * left * left;
}

void AddTone(const Tone& tone, int sampleRate, std::vector<float>& out) {
  const auto first = static_cast<std::size_t>(tone.delay * static_cast<float>(sampleRate));
  const auto count = static_cast<std::size_t>(tone.seconds * static_cast<float>(sampleRate));
  const float rate = static_cast<float>(sampleRate);
  NoiseSource noise;
  float phase = 0.0f;
  float filtered = 0.0f;
  // The exponential glide as one factor per sample.
  const float glide = std::pow(tone.endHz / tone.startHz, 1.0f / (tone.seconds * rate));
  float hz = tone.startHz / glide;
  for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
    const float t = static_cast<float>(i) / rate;
    hz *= glide;
    float value = 0.0f;
    if (tone.wave == Wave::Noise) {
      // A one-pole low-pass whose cut-off follows the glide: hiss for high pitches, rumble for low.
      const float pull = 1.0f - std::exp(-kTwoPi * hz / rate);
      filtered += pull * (noise.Next() - filtered);
      value = filtered;
    } else {
      value = WaveAt(tone.wave, phase);
      phase += hz / rate;
      phase -= std::floor(phase);
    }
    const float swell = tone.wobbleHz > 0.0f ? 0.75f + 0.25f * std::sin(kTwoPi * tone.wobbleHz * t) : 1.0f;
    out[first + i] += value * tone.gain * Envelope(tone, t) * swell;
  }
}

}  // namespace

float SoundRecipe::seconds() const {
  float end = 0.0f;
  for (const Tone& tone : tones) end = std::max(end, tone.delay + tone.seconds);
  return end;
}

std::vector<float> Synthesize(const SoundRecipe& recipe, int sampleRate) {
  std::vector<float> samples(static_cast<std::size_t>(recipe.seconds() * static_cast<float>(sampleRate)),
                             0.0f);
  for (const Tone& tone : recipe.tones) AddTone(tone, sampleRate, samples);
  for (float& sample : samples) sample = std::clamp(sample, -1.0f, 1.0f);
  return samples;
}

}  // namespace platform
