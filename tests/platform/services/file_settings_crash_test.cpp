// Kills a writing process at random moments: the settings file must always parse and hold the
// value of the last finished write or of the one in progress; a frame loop's held writes lose at
// most the last write interval.
#include <gtest/gtest.h>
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
#include "support/forked_child.h"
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

// The time on the steady clock, for the children's reports and the parent's kill.
std::int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// A folder whose settings hold a key no round touches and the counter the writers count up from.
std::filesystem::path FolderWithCounterAtZero() {
  const std::filesystem::path folder = testing::FreshTestFolder();
  FileSettings settings(folder, {});
  settings.SetInt("Untouched", kUntouched);
  settings.SetInt("Counter", 0);
  return folder;
}

// What one round saw: every report of the child in order (the first always), when the parent
// killed it, and the counter the file held afterwards.
template <class Ack>
struct Round {
  std::vector<Ack> acks;
  std::int64_t killedAtNs = 0;
  std::int32_t found = -1;
};

// Forks a child that runs `writer(folder, ackFd)` and kills it `pause` after its first report, so
// every kill lands among writes however slowly the child starts (a sanitizer build starts slowly);
// then reads the child's other reports and the file, which must parse with no report and keep the
// untouched key.
template <class Ack>
void KillRound(const std::filesystem::path& folder, void (*writer)(const std::filesystem::path&, int),
               std::chrono::microseconds pause, Round<Ack>& round) {
  testing_support::ForkedChild child([&](int ackFd) { writer(folder, ackFd); });
  ASSERT_TRUE(child.started());
  Ack first{};
  const bool started = ::read(child.reports(), &first, sizeof first) == sizeof first;
  if (started) std::this_thread::sleep_for(pause);
  round.killedAtNs = NowNs();
  ASSERT_TRUE(child.Kill());
  if (started) round.acks.push_back(first);
  for (Ack next; ::read(child.reports(), &next, sizeof next) == sizeof next;) round.acks.push_back(next);
  ASSERT_TRUE(started) << "the writer reported no finished write";

  std::vector<std::string> reports;
  FileSettings check(folder, [&](std::string_view line) { reports.emplace_back(line); });
  ASSERT_TRUE(reports.empty()) << reports.front();
  round.found = check.GetInt("Counter", -1);
  ASSERT_EQ(check.GetInt("Untouched"), kUntouched);
}

TEST(FileSettingsCrash, KilledWriterLeavesTheOldOrTheNewValue) {
  const std::filesystem::path folder = FolderWithCounterAtZero();
  std::mt19937 random(20240501);
  std::uniform_int_distribution<int> killAfterMicroseconds(0, 2000);
  std::int32_t counter = 0;

  for (int round = 0, rounds = Rounds(); round < rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Round<std::int32_t> seen;
    ASSERT_NO_FATAL_FAILURE(
        KillRound(folder, WriteUntilKilled, std::chrono::microseconds(killAfterMicroseconds(random)), seen));
    ASSERT_EQ(seen.acks.front(), counter + 1) << "the writer did not start from the stored value";
    const std::int32_t acknowledged = seen.acks.back();
    ASSERT_TRUE(seen.found == acknowledged || seen.found == acknowledged + 1)
        << "file holds " << seen.found << ", last finished write was " << acknowledged;
    counter = seen.found;
  }
}

// A frame loop's writes: each frame changes the counter under a hold, as the host holds a frame's
// writes, and tells the parent the counter and when its frame ended.
struct FrameAck {
  std::int32_t counter = 0;
  std::int64_t endedAtNs = 0;
};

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
  const std::filesystem::path folder = FolderWithCounterAtZero();
  std::mt19937 random(20270102);
  std::uniform_int_distribution<int> killAfterMilliseconds(0, 700);
  std::int32_t counter = 0;
  for (int round = 0; round < kFrameRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // Every fourth kill lands right after the first change.
    const std::chrono::milliseconds pause(round % 4 == 0 ? 0 : killAfterMilliseconds(random));
    Round<FrameAck> seen;
    ASSERT_NO_FATAL_FAILURE(KillRound(folder, PlayFramesUntilKilled, pause, seen));
    const std::int64_t keptBeforeNs =
        seen.killedAtNs - std::chrono::nanoseconds(Settings::kHeldWriteInterval + kSlack).count();
    std::int32_t mustBeKept = counter;  // what the file held before this round
    for (const FrameAck& ack : seen.acks) {
      if (ack.endedAtNs <= keptBeforeNs) mustBeKept = std::max(mustBeKept, ack.counter);
    }
    ASSERT_GE(seen.found, mustBeKept) << "a change older than the interval was lost";
    ASSERT_LE(seen.found, seen.acks.back().counter + 1);
    counter = seen.found;
  }
}

}  // namespace
}  // namespace platform
