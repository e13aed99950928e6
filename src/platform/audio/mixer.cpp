#include "platform/audio/mixer.h"

#include <algorithm>
#include <stdexcept>

namespace platform {

Mixer::Mixer(int sampleRate, std::size_t voiceCount)
    : sampleRate_(sampleRate),
      fadeStep_(1.0f / (kFadeSeconds * static_cast<float>(sampleRate))),
      voices_(voiceCount) {}

SoundId Mixer::Add(std::vector<float> samples, float minGapSeconds) {
  if (samples.empty()) throw std::invalid_argument("a sound needs at least one sample");
  const auto gap = static_cast<std::int64_t>(minGapSeconds * static_cast<float>(sampleRate_));
  sounds_.push_back({std::move(samples), gap, std::nullopt});
  return sounds_.size() - 1;
}

bool Mixer::Play(SoundId sound, float gain, float pitch) {
  Sound& played = sounds_.at(sound);
  if (played.lastStart && clock_ - *played.lastStart < played.gapSamples) return false;
  played.lastStart = clock_;
  FreeVoice() = {.sound = sound, .step = pitch, .gain = gain, .startedAt = clock_};
  return true;
}

void Mixer::Hold(SoundId sound, bool on, float gain) {
  Voice* voice = HeldVoice(sound);
  if (!on) {
    if (voice) voice->stopping = true;
    return;
  }
  if (!voice) {
    (void)sounds_.at(sound);
    voice = &FreeVoice();
    *voice = {.sound = sound, .held = true, .startedAt = clock_};
  }
  voice->gain = gain;
  voice->stopping = false;
}

Mixer::Voice& Mixer::FreeVoice() {
  const auto free = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.sound; });
  if (free != voices_.end()) return *free;
  // The oldest sound has had most of its say; a held one only gives way to another held one.
  const auto oldest = std::min_element(voices_.begin(), voices_.end(), [](const Voice& a, const Voice& b) {
    if (a.held != b.held) return !a.held;
    return a.startedAt < b.startedAt;
  });
  return *oldest;
}

Mixer::Voice* Mixer::HeldVoice(SoundId sound) {
  const auto found = std::find_if(voices_.begin(), voices_.end(),
                                  [sound](const Voice& v) { return v.held && v.sound == sound; });
  return found == voices_.end() ? nullptr : &*found;
}

void Mixer::MixVoice(Voice& voice, std::span<float> into) {
  const std::vector<float>& samples = sounds_[*voice.sound].samples;
  const double length = static_cast<double>(samples.size());
  for (float& out : into) {
    if (voice.position >= length) {
      if (!voice.held) {
        voice.sound.reset();
        return;
      }
      voice.position -= length;
    }
    const auto index = static_cast<std::size_t>(voice.position);
    const auto fraction = static_cast<float>(voice.position - static_cast<double>(index));
    const float next = index + 1 < samples.size() ? samples[index + 1] : (voice.held ? samples[0] : 0.0f);
    out += (samples[index] + (next - samples[index]) * fraction) * voice.gain * voice.fade;
    voice.position += voice.step;
    if (voice.stopping) {
      voice.fade -= fadeStep_;
      if (voice.fade <= 0.0f) {
        voice.sound.reset();
        return;
      }
    } else if (voice.fade < 1.0f) {
      voice.fade = std::min(voice.fade + fadeStep_, 1.0f);  // held again while fading out
    }
  }
}

void Mixer::Mix(std::span<std::int16_t> out) {
  clock_ += static_cast<std::int64_t>(out.size());
  const float target = muted_ ? 0.0f : 1.0f;
  const bool anyVoice =
      std::any_of(voices_.begin(), voices_.end(), [](const Voice& v) { return v.sound.has_value(); });
  if (!anyVoice && master_ == target) {
    std::fill(out.begin(), out.end(), std::int16_t{0});  // most frames: nothing sounds
    return;
  }
  block_.assign(out.size(), 0.0f);
  for (Voice& voice : voices_)
    if (voice.sound) MixVoice(voice, block_);
  for (std::size_t i = 0; i < out.size(); ++i) {
    master_ += std::clamp(target - master_, -fadeStep_, fadeStep_);
    const float sample = std::clamp(block_[i] * master_, -1.0f, 1.0f) * 32767.0f;
    // Rounded half away from zero, as lround would, without its cost per sample.
    out[i] = static_cast<std::int16_t>(sample + (sample >= 0.0f ? 0.5f : -0.5f));
  }
}

std::size_t Mixer::busyVoices() const {
  return static_cast<std::size_t>(
      std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.sound.has_value(); }));
}

}  // namespace platform
