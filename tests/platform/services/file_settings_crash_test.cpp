// Kills a writing process at random moments: the settings file must always parse and hold the
// value of the last finished write or of the one in progress; a frame loop's held writes lose at
// most the last write interval.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/native/file_settings.h"
#include "support/test_folder.h"

namespace platform {
namespace {

// OILSITE_KILL_ROUNDS gives a campaign's count; the default keeps the suite quick.
int Rounds() {
  const char* rounds = std::getenv("OILSITE_KILL_ROUNDS");
  return rounds != nullptr && std::atoi(rounds) > 0 ? std::atoi(rounds) : 200;
}
constexpr int kMaxWritesPerChild = 100000;
constexpr std::int32_t kUntouched = 42;

// Writes ever larger counters and tells the parent through `ackFd` after each write has returned.
[[noreturn]] void WriteUntilKilled(const std::filesystem::path& folder, int ackFd) {
  FileSettings settings(folder, {});
  std::int32_t counter = settings.GetInt("Counter");
  for (int i = 0; i < kMaxWritesPerChild; ++i) {
    settings.SetInt("Counter", ++counter);
    if (::write(ackFd, &counter, sizeof counter) != sizeof counter) break;
  }
  ::_exit(0);
}

// Blocks until the child reports its first finished write, so every kill lands among writes
// however slowly the child starts (a sanitizer build starts slowly).
std::int32_t FirstAcknowledged(int ackFd) {
  std::int32_t value = -1;
  return ::read(ackFd, &value, sizeof value) == sizeof value ? value : -1;
}

// The last counter the child reported as written, or `fallback` when it reported no more.
std::int32_t LastAcknowledged(int ackFd, std::int32_t fallback) {
  std::int32_t value = fallback;
  std::int32_t read = 0;
  while (::read(ackFd, &read, sizeof read) == sizeof read) value = read;
  return value;
}

TEST(FileSettingsCrash, KilledWriterLeavesTheOldOrTheNewValue) {
  const std::filesystem::path folder = testing::FreshTestFolder();
  {
    FileSettings settings(folder, {});
    settings.SetInt("Untouched", kUntouched);
    settings.SetInt("Counter", 0);
  }
  std::mt19937 random(20240501);
  std::uniform_int_distribution<int> killAfterMicroseconds(0, 2000);
  std::int32_t counter = 0;

  for (int round = 0, rounds = Rounds(); round < rounds; ++round) {
    int ack[2];
    ASSERT_EQ(::pipe(ack), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(ack[0]);
      WriteUntilKilled(folder, ack[1]);
    }
    ::close(ack[1]);
    const std::int32_t first = FirstAcknowledged(ack[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(killAfterMicroseconds(random)));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    ASSERT_EQ(first, counter + 1) << "round " << round << ": the writer did not start from the stored value";
    const std::int32_t acknowledged = LastAcknowledged(ack[0], first);
    ::close(ack[0]);

    std::vector<std::string> reports;
    FileSettings check(folder, [&](std::string_view line) { reports.emplace_back(line); });
    ASSERT_TRUE(reports.empty()) << "round " << round << ": " << reports.front();
    const std::int32_t found = check.GetInt("Counter", -1);
    ASSERT_TRUE(found == acknowledged || found == acknowledged + 1)
        << "round " << round << ": file holds " << found << ", last finished write was " << acknowledged;
    ASSERT_EQ(check.GetInt("Untouched"), kUntouched) << "round " << round;
    counter = found;
  }
}

// A frame loop's writes: each frame changes the counter under a hold, as the host holds a frame's
// writes, and tells the parent the counter and when its frame ended.
struct FrameAck {
  std::int32_t counter = 0;
  std::int64_t endedAtNs = 0;
};

std::int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

[[noreturn]] void PlayFramesUntilKilled(const std::filesystem::path& folder, int ackFd) {
  FileSettings settings(folder, {});
  std::int32_t counter = settings.GetInt("Counter");
  for (int i = 0; i < kMaxWritesPerChild; ++i) {
    {
      const HeldSettingsWrites frame(&settings);
      settings.SetInt("Counter", ++counter);
    }
    const FrameAck ack{counter, NowNs()};
    if (::write(ackFd, &ack, sizeof ack) != sizeof ack) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ::_exit(0);
}

// A kill while frames change the balance, some rounds right after a change: the file always parses,
// holds no value the writer had not reached, and loses at most the changes of the last write
// interval (plus slack for a slow machine to finish a frame).
TEST(FileSettingsCrash, AKilledFrameLoopLosesAtMostTheLastInterval) {
  constexpr int kFrameRounds = 16;
  constexpr auto kSlack = std::chrono::milliseconds(400);
  const std::filesystem::path folder = testing::FreshTestFolder();
  {
    FileSettings settings(folder, {});
    settings.SetInt("Untouched", kUntouched);
    settings.SetInt("Counter", 0);
  }
  std::mt19937 random(20270102);
  std::uniform_int_distribution<int> killAfterMilliseconds(0, 700);
  std::int32_t counter = 0;
  for (int round = 0; round < kFrameRounds; ++round) {
    int ack[2];
    ASSERT_EQ(::pipe(ack), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(ack[0]);
      PlayFramesUntilKilled(folder, ack[1]);
    }
    ::close(ack[1]);
    FrameAck first;
    ASSERT_EQ(::read(ack[0], &first, sizeof first), static_cast<ssize_t>(sizeof first));
    if (round % 4 != 0)  // every fourth kill lands right after the first change
      std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMilliseconds(random)));
    const std::int64_t killedAtNs = NowNs();
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const std::int64_t keptBeforeNs =
        killedAtNs - std::chrono::nanoseconds(Settings::kHeldWriteInterval + kSlack).count();
    std::int32_t acknowledged = first.counter;
    std::int32_t mustBeKept = counter;  // what the file held before this round
    for (FrameAck next; ::read(ack[0], &next, sizeof next) == sizeof next;) {
      acknowledged = next.counter;
      if (next.endedAtNs <= keptBeforeNs) mustBeKept = next.counter;
    }
    if (first.endedAtNs <= keptBeforeNs) mustBeKept = std::max(mustBeKept, first.counter);
    ::close(ack[0]);

    std::vector<std::string> reports;
    FileSettings check(folder, [&](std::string_view line) { reports.emplace_back(line); });
    ASSERT_TRUE(reports.empty()) << "round " << round << ": " << reports.front();
    const std::int32_t found = check.GetInt("Counter", -1);
    ASSERT_GE(found, mustBeKept) << "round " << round << ": a change older than the interval was lost";
    ASSERT_LE(found, acknowledged + 1) << "round " << round;
    ASSERT_EQ(check.GetInt("Untouched"), kUntouched) << "round " << round;
    counter = found;
  }
}

}  // namespace
}  // namespace platform
