// Kills a writing process at random moments: the settings file must always parse and hold the
// value of the last finished write or of the one in progress.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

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

}  // namespace
}  // namespace platform
