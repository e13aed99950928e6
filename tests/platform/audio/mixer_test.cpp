// The mixer: sounds start on the next mixed sample, no sound starts twice within its gap, the
// voice pool is bounded and gives way oldest first, held sounds repeat until let go and then fade,
// muting fades the output while the voices go on, and the same calls mix the same samples.
#include "platform/audio/mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kRate = 1000;  // small numbers keep the cases readable

std::vector<std::int16_t> Mix(platform::Mixer& mixer, int samples) {
  std::vector<std::int16_t> out(static_cast<std::size_t>(samples));
  mixer.Mix(out);
  return out;
}

int Peak(const std::vector<std::int16_t>& block) {
  int peak = 0;
  for (const std::int16_t s : block) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

TEST(Mixer, ASoundPlaysOnceAtItsGainFromTheNextSample) {
  platform::Mixer mixer(kRate);
  const auto click = mixer.Add({0.5f, 0.5f, 0.5f}, 0.0f);
  EXPECT_EQ(Peak(Mix(mixer, 4)), 0);
  ASSERT_TRUE(mixer.Play(click, 0.5f));
  EXPECT_EQ(Mix(mixer, 5), (std::vector<std::int16_t>{8192, 8192, 8192, 0, 0}));
  EXPECT_EQ(mixer.busyVoices(), 0u);
}

TEST(Mixer, NoSoundStartsAgainWithinItsGap) {
  platform::Mixer mixer(kRate);
  const auto tick = mixer.Add({0.1f}, 0.010f);  // 10 samples
  const auto other = mixer.Add({0.1f}, 0.010f);
  EXPECT_TRUE(mixer.Play(tick));
  EXPECT_FALSE(mixer.Play(tick));
  EXPECT_TRUE(mixer.Play(other));  // each sound keeps its own gap
  Mix(mixer, 9);
  EXPECT_FALSE(mixer.Play(tick));
  Mix(mixer, 1);
  EXPECT_TRUE(mixer.Play(tick));
}

TEST(Mixer, AFullPoolGivesTheOldestVoiceToTheNewSound) {
  platform::Mixer mixer(kRate, 2);
  const auto low = mixer.Add(std::vector<float>(100, 0.1f), 0.0f);
  const auto mid = mixer.Add(std::vector<float>(100, 0.2f), 0.0f);
  const auto high = mixer.Add(std::vector<float>(100, 0.4f), 0.0f);
  mixer.Play(low);
  Mix(mixer, 1);
  mixer.Play(mid);
  Mix(mixer, 1);
  mixer.Play(high);  // takes the voice of `low`
  EXPECT_EQ(mixer.busyVoices(), 2u);
  EXPECT_EQ(Mix(mixer, 1).front(), static_cast<std::int16_t>(0.6f * 32767.0f + 0.5f));
}

TEST(Mixer, PitchPlaysFasterWithTheSamplesInBetween) {
  platform::Mixer mixer(kRate);
  const auto ramp = mixer.Add({0.0f, 0.2f, 0.4f, 0.6f}, 0.0f);
  mixer.Play(ramp, 1.0f, 1.5f);
  const auto out = Mix(mixer, 4);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[1], static_cast<std::int16_t>(0.3f * 32767.0f + 0.5f));
  EXPECT_EQ(out[2], static_cast<std::int16_t>(0.6f * 32767.0f + 0.5f));
  EXPECT_EQ(out[3], 0);  // past the end
}

TEST(Mixer, AHeldSoundRepeatsUntilLetGoThenFades) {
  platform::Mixer mixer(kRate);
  const auto hum = mixer.Add({0.5f, -0.5f}, 0.0f);
  mixer.Hold(hum, true);
  mixer.Hold(hum, true);  // once, however often it is asked
  EXPECT_EQ(mixer.busyVoices(), 1u);
  EXPECT_EQ(Peak(Mix(mixer, 500)), 16384);
  mixer.Hold(hum, false);
  const auto fading = Mix(mixer, 40);  // 30 ms of fade
  EXPECT_LT(std::abs(fading[28]), std::abs(fading[0]));
  EXPECT_EQ(mixer.busyVoices(), 0u);
  EXPECT_EQ(Peak(Mix(mixer, 10)), 0);
}

TEST(Mixer, MutingFadesTheOutputAndTheVoicesGoOn) {
  platform::Mixer mixer(kRate);
  const auto hum = mixer.Add({0.5f}, 0.0f);
  mixer.Hold(hum, true);
  Mix(mixer, 10);
  mixer.SetMuted(true);
  const auto fading = Mix(mixer, 40);
  EXPECT_GT(fading.front(), 0);
  EXPECT_EQ(fading.back(), 0);
  EXPECT_EQ(mixer.busyVoices(), 1u);
  mixer.SetMuted(false);
  EXPECT_EQ(Mix(mixer, 40).back(), 16384);
}

TEST(Mixer, TheSameCallsMixTheSameSamples) {
  auto run = [] {
    platform::Mixer mixer(44100);
    const auto a = mixer.Add({0.3f, 0.1f, -0.2f, 0.25f}, 0.0f);
    const auto b = mixer.Add(std::vector<float>(300, 0.05f), 0.0f);
    std::vector<std::int16_t> all;
    for (int frame = 0; frame < 20; ++frame) {
      if (frame % 3 == 0) mixer.Play(a, 0.7f, 0.9f + 0.01f * static_cast<float>(frame));
      if (frame % 5 == 0) mixer.Play(b);
      const auto block = Mix(mixer, 735);
      all.insert(all.end(), block.begin(), block.end());
    }
    return all;
  };
  EXPECT_EQ(run(), run());
}

TEST(Mixer, TheOutputIsClippedNotWrapped) {
  platform::Mixer mixer(kRate);
  const auto loud = mixer.Add({0.9f}, 0.0f);
  const auto louder = mixer.Add({0.9f}, 0.0f);
  mixer.Play(loud);
  mixer.Play(louder);
  EXPECT_EQ(Mix(mixer, 1).front(), 32767);
}

}  // namespace
