// The window's frame pacing: game frames per display frame at several display rates, and stalls
// that cannot make the game spiral.
#include "platform/scene/frame_pacer.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using platform::FramePacer;

// Over ten seconds at any steady display rate the game runs ten seconds of frames.
TEST(FramePacer, RunsGameTimeAtRealTimeForAnyDisplayRate) {
  for (const double displayRate : {30.0, 59.94, 60.0, 75.0, 144.0, 240.0}) {
    FramePacer pacer;
    const int displayFrames = static_cast<int>(displayRate * 10.0);
    int gameFrames = 0;
    int mostInOneDisplayFrame = 0;
    for (int i = 0; i < displayFrames; ++i) {
      const int now = pacer.Advance(1.0 / displayRate);
      gameFrames += now;
      mostInOneDisplayFrame = std::max(mostInOneDisplayFrame, now);
    }
    const double expected = static_cast<double>(displayFrames) / displayRate * 60.0;
    EXPECT_NEAR(gameFrames, expected, 1.0) << displayRate << " Hz";
    EXPECT_LE(mostInOneDisplayFrame, displayRate < 60.0 ? 3 : 1) << displayRate << " Hz";
  }
}

TEST(FramePacer, ADisplayAtTheGameRateRunsExactlyOneFrameEachTime) {
  FramePacer pacer;
  for (int i = 0; i < 10000; ++i) ASSERT_EQ(pacer.Advance(1.0 / 60.0), 1) << "display frame " << i;
}

TEST(FramePacer, AStallCatchesUpAtMostTheCapAndForgetsTheRest) {
  FramePacer pacer(1.0f / 60.0f, 0.25f);
  EXPECT_EQ(pacer.Advance(0.1), 6) << "a slow frame is made up";
  EXPECT_EQ(pacer.Advance(5.0), 15) << "a stall runs a quarter second of frames";
  EXPECT_EQ(pacer.Advance(1.0 / 60.0), 1) << "and then the game is back in step, not behind";
}

TEST(FramePacer, BrokenClockReadingsOweNothing) {
  FramePacer pacer;
  EXPECT_EQ(pacer.Advance(-1.0), 0);
  EXPECT_EQ(pacer.Advance(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(pacer.Advance(0.0), 0);
  EXPECT_EQ(pacer.Advance(std::numeric_limits<double>::infinity()), 15) << "a stall like any other";
  EXPECT_EQ(pacer.Advance(1.0 / 60.0), 1);
}

}  // namespace
