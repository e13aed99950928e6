// The WAV file: a standard 44-byte PCM header for 16-bit mono, then the samples little-endian.
#include "platform/audio/wav_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/test_folder.h"

namespace {

std::uint32_t Little(const std::string& bytes, std::size_t at, int count) {
  std::uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i)
    value = value << 8 | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
  return value;
}

TEST(WavFile, HoldsAPcmHeaderAndTheSamples) {
  const auto path = platform::testing::FreshTestFolder() / "out.wav";
  const std::vector<std::int16_t> samples{0, 1, -1, 32767, -32768};
  ASSERT_TRUE(platform::WriteWav(path, samples, 44100));
  std::ifstream file(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(file), {}};
  ASSERT_EQ(bytes.size(), 44u + 10u);
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  EXPECT_EQ(Little(bytes, 4, 4), 36u + 10u);
  EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(Little(bytes, 20, 2), 1u);  // PCM
  EXPECT_EQ(Little(bytes, 22, 2), 1u);  // mono
  EXPECT_EQ(Little(bytes, 24, 4), 44100u);
  EXPECT_EQ(Little(bytes, 28, 4), 88200u);
  EXPECT_EQ(Little(bytes, 34, 2), 16u);
  EXPECT_EQ(bytes.substr(36, 4), "data");
  EXPECT_EQ(Little(bytes, 40, 4), 10u);
  for (std::size_t i = 0; i < samples.size(); ++i)
    EXPECT_EQ(static_cast<std::int16_t>(Little(bytes, 44 + 2 * i, 2)), samples[i]) << i;
}

TEST(WavFile, AFolderThatIsNotThereIsRefused) {
  const auto path = platform::testing::FreshTestFolder() / "no" / "such" / "out.wav";
  EXPECT_FALSE(platform::WriteWav(path, std::vector<std::int16_t>{1}, 8000));
}

}  // namespace
