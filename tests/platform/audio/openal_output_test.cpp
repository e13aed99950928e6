// The OpenAL output: blocks reach the sound device (OpenAL Soft's wave-file device stands in for a
// sound card), and a machine without any device is no fault: the output stays closed, says so
// once, and takes blocks without playing them. OpenAL Soft reads its settings once per process, and
// every test case runs in a process of its own.
#include "platform/audio/openal_output.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "support/test_folder.h"

namespace {

std::vector<std::int16_t> Tone(std::size_t samples) {
  std::vector<std::int16_t> block(samples);
  for (std::size_t i = 0; i < samples; ++i) block[i] = static_cast<std::int16_t>(i % 40 < 20 ? 8000 : -8000);
  return block;
}

TEST(OpenAlOutput, WithoutASoundDeviceItIsSilentAndSaysSoOnce) {
  ::setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
  std::vector<std::string> lines;
  platform::OpenAlOutput output(44100, [&lines](std::string_view line) { lines.emplace_back(line); });
  EXPECT_FALSE(output.isOpen());
  output.Queue(Tone(735));
  EXPECT_EQ(output.queuedBlocks(), 0);
  EXPECT_EQ(lines, (std::vector<std::string>{"sound: no sound device; playing silently"}));
}

TEST(OpenAlOutput, QueuedBlocksReachTheDevice) {
  const std::filesystem::path folder = platform::testing::FreshTestFolder();
  const std::filesystem::path played = folder / "played.wav";
  std::ofstream(folder / "alsoft.conf")
      << "[general]\ndrivers=wave\n[wave]\nfile=" << played.string() << "\n";
  ::setenv("ALSOFT_CONF", (folder / "alsoft.conf").c_str(), 1);
  ::unsetenv("ALSOFT_DRIVERS");
  {
    platform::OpenAlOutput output(44100, {});
    ASSERT_TRUE(output.isOpen());
    // Half a second of blocks, fed about as fast as they play, as the game's frames would.
    for (int frame = 0; frame < 30; ++frame) {
      output.Queue(Tone(735));
      std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    EXPECT_LE(output.queuedBlocks(), platform::OpenAlOutput::kMostBlocks);
  }
  std::ifstream file(played, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(file), {}};
  ASSERT_GT(bytes.size(), 44u);
  EXPECT_NE(bytes.find_first_not_of('\0', 44), std::string::npos) << "the device wrote only silence";
}

}  // namespace
