// Sounds from recipes: as long as their last tone, silent before a tone's delay, fading to silence,
// gliding in pitch, and the same samples every time.
#include "platform/audio/synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using platform::SoundRecipe;
using platform::Tone;
using platform::Wave;

constexpr int kSynthRate = 8000;

float PeakOf(const std::vector<float>& samples, std::size_t from, std::size_t to) {
  float peak = 0.0f;
  for (std::size_t i = from; i < to; ++i) peak = std::max(peak, std::abs(samples[i]));
  return peak;
}

// Rising crossings of zero per second over a stretch.
float PitchOf(const std::vector<float>& samples, std::size_t from, std::size_t to) {
  int crossings = 0;
  for (std::size_t i = from + 1; i < to; ++i) crossings += samples[i - 1] < 0.0f && samples[i] >= 0.0f;
  return static_cast<float>(crossings) * kSynthRate / static_cast<float>(to - from);
}

TEST(Synth, TheSoundLastsUntilItsLastToneEnds) {
  const SoundRecipe recipe{{{.seconds = 0.1f}, {.delay = 0.2f, .seconds = 0.05f}}};
  EXPECT_FLOAT_EQ(recipe.seconds(), 0.25f);
  EXPECT_EQ(platform::Synthesize(recipe, kSynthRate).size(), 2000u);
}

TEST(Synth, ADelayedToneIsSilentBeforeItsDelayAndFadesOut) {
  const SoundRecipe recipe{{{.startHz = 400, .endHz = 400, .delay = 0.1f, .seconds = 0.2f, .gain = 0.5f}}};
  const std::vector<float> samples = platform::Synthesize(recipe, kSynthRate);
  EXPECT_EQ(PeakOf(samples, 0, 800), 0.0f);
  EXPECT_GT(PeakOf(samples, 800, 1200), 0.3f);
  EXPECT_LE(PeakOf(samples, 800, 2400), 0.5f);
  EXPECT_LT(PeakOf(samples, 2300, 2400), 0.01f);
}

TEST(Synth, TheToneGlidesFromItsStartPitchToItsEnd) {
  const SoundRecipe recipe{
      {{.startHz = 200, .endHz = 800, .seconds = 1.0f, .gain = 0.5f, .sustained = true}}};
  const std::vector<float> samples = platform::Synthesize(recipe, kSynthRate);
  EXPECT_NEAR(PitchOf(samples, 0, 800), 215.0f, 20.0f);      // the first tenth of a second
  EXPECT_NEAR(PitchOf(samples, 7200, 8000), 745.0f, 40.0f);  // the last
}

TEST(Synth, ASustainedToneKeepsItsGainToTheEnd) {
  const SoundRecipe recipe{{{.wave = Wave::Square,
                             .startHz = 100,
                             .endHz = 100,
                             .seconds = 0.5f,
                             .attack = 0.0f,
                             .gain = 0.5f,
                             .sustained = true}}};
  const std::vector<float> samples = platform::Synthesize(recipe, kSynthRate);
  EXPECT_FLOAT_EQ(PeakOf(samples, 3900, 4000), 0.3f);
}

TEST(Synth, EveryWaveGivesTheSameSamplesEachTime) {
  for (const Wave wave : {Wave::Sine, Wave::Triangle, Wave::Square, Wave::Noise}) {
    const SoundRecipe recipe{{{.wave = wave, .startHz = 900, .endHz = 300, .seconds = 0.1f}}};
    const std::vector<float> first = platform::Synthesize(recipe, kSynthRate);
    EXPECT_EQ(first, platform::Synthesize(recipe, kSynthRate));
    EXPECT_GT(PeakOf(first, 0, first.size()), 0.05f);
  }
}

}  // namespace
