#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/input/input_recording.h"

namespace {

using platform::InputFrame;
using platform::InputRecorder;
using platform::InputRecording;
using platform::Key;
using platform::Vec2;

bool SameBits(Vec2 a, Vec2 b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

std::vector<Key> Sorted(std::vector<Key> keys) {
  std::sort(keys.begin(), keys.end());
  return keys;
}

// Frame for frame equal in everything the game reads (the order of held keys aside, which it never
// reads; the pointer's position counts while it is held).
void ExpectSameFrame(const InputFrame& played, const InputFrame& recorded, int number) {
  SCOPED_TRACE("frame " + std::to_string(number));
  EXPECT_EQ(Sorted(played.keysDown), Sorted(recorded.keysDown));
  EXPECT_EQ(Sorted(played.keysHeld), Sorted(recorded.keysHeld));
  EXPECT_EQ(played.pointerHeld, recorded.pointerHeld);
  if (recorded.pointerHeld) {
    EXPECT_TRUE(SameBits(played.pointerPosition, recorded.pointerPosition));
  }
  ASSERT_EQ(played.touches.size(), recorded.touches.size());
  for (std::size_t i = 0; i < played.touches.size(); ++i) {
    EXPECT_EQ(played.touches[i].id, recorded.touches[i].id);
    EXPECT_TRUE(SameBits(played.touches[i].position, recorded.touches[i].position));
  }
  ASSERT_EQ(played.stick.has_value(), recorded.stick.has_value());
  if (recorded.stick) {
    EXPECT_TRUE(SameBits(*played.stick, *recorded.stick));
  }
  EXPECT_TRUE(SameBits(played.screenSize, recorded.screenSize));
}

// Frames as the window, the page and scripts make them: every key that went down is held in its frame.
std::vector<InputFrame> EveryKindOfInput() {
  std::vector<InputFrame> frames(14);
  for (InputFrame& f : frames) f.screenSize = Vec2(720, 1280);
  frames[1].stick = Vec2(0.1f, -0.0f);  // a negative zero stays one
  frames[2].stick = Vec2(1.0f / 3.0f, std::numeric_limits<float>::denorm_min());
  frames[3].keysDown = frames[3].keysHeld = {Key::A, Key::Space};
  frames[4].keysHeld = {Key::Space};
  frames[5].keysDown = {Key::Space};  // pressed again before a frame saw it let go
  frames[5].keysHeld = {Key::Space};
  frames[6].keysDown = frames[6].keysHeld = {Key::Q};  // a tap: held for its own frame only
  frames[7].pointerHeld = true;
  frames[7].pointerPosition = Vec2(640.25f, 360.0f);
  frames[8].pointerHeld = true;
  frames[8].pointerPosition = Vec2(600.125f, 1e-7f);
  frames[9].pointerPosition = Vec2(3, 4);  // released; where it hovers is not read
  frames[9].touches = {{0, Vec2(10, 20)}, {7, Vec2(30.5f, 40)}};
  frames[10].touches = {{7, Vec2(31, 41)}};
  frames[11].touches = {{2, Vec2(1, 2)}, {7, Vec2(31, 41)}};
  frames[12].screenSize = Vec2(1280, 720);
  frames[13].stick = Vec2(-1, 0);
  return frames;
}

TEST(InputRecordingTest, PlaysBackEveryFrameAsRecorded) {
  const std::vector<InputFrame> frames = EveryKindOfInput();
  InputRecorder recorder({{"CashAmount", 1234}, {"Zone 2", -5}});
  for (const InputFrame& frame : frames) recorder.Add(frame);
  std::vector<InputRecording::Error> errors;
  InputRecording recording = InputRecording::Parse(recorder.Text(), errors);
  ASSERT_TRUE(errors.empty()) << errors[0].line << ": " << errors[0].message << "\n" << recorder.Text();
  EXPECT_EQ(recording.settings(), (platform::RecordedSettings{{"CashAmount", 1234}, {"Zone 2", -5}}));
  ASSERT_EQ(recording.frameCount(), static_cast<int>(frames.size()));
  for (std::size_t i = 0; i < frames.size(); ++i) {
    EXPECT_FALSE(recording.finished());
    ExpectSameFrame(recording.Next(), frames[i], static_cast<int>(i + 1));
  }
  EXPECT_TRUE(recording.finished());
}

TEST(InputRecordingTest, WritesOnlyWhatChangedKeyedByFrame) {
  InputRecorder recorder({});
  InputFrame frame;
  frame.stick = Vec2(1, 0);
  recorder.Add(frame);
  recorder.Add(frame);
  frame.pointerHeld = true;
  frame.pointerPosition = Vec2(5, 6);
  recorder.Add(frame);
  frame.touches = {{0, Vec2(7, 8)}};
  recorder.Add(frame);
  EXPECT_EQ(recorder.Text(),
            "oilsite-input 1\n1 screen 1280 720\n1 stick 1 0\n3 pointer 5 6\n4 touch 7 8\n4 end\n");
}

TEST(InputRecordingTest, AnEmptyRunIsARecordingOfNoFrames) {
  std::vector<InputRecording::Error> errors;
  InputRecording recording = InputRecording::Parse(InputRecorder({}).Text(), errors);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(recording.frameCount(), 0);
  EXPECT_TRUE(recording.finished());
}

struct BadLog {
  const char* what;
  std::string text;
  int line;
  const char* message;  // part of it
};

void PrintTo(const BadLog& bad, std::ostream* out) {
  *out << bad.what;
}

class BadLogTest : public ::testing::TestWithParam<BadLog> {};

TEST_P(BadLogTest, IsRefusedWithItsLine) {
  const BadLog& bad = GetParam();
  std::vector<InputRecording::Error> errors;
  InputRecording recording = InputRecording::Parse(bad.text, errors);
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors[0].line, bad.line) << errors[0].message;
  EXPECT_NE(errors[0].message.find(bad.message), std::string::npos) << errors[0].message;
  EXPECT_EQ(recording.frameCount(), 0) << "a faulty recording plays nothing";
}

const std::string kHead = "oilsite-input 1\n";

INSTANTIATE_TEST_SUITE_P(
    Table, BadLogTest,
    ::testing::Values(
        BadLog{"empty", "", 1, "expected \"oilsite-input 1\""},
        BadLog{"input script", "0.0 stick 1 0\n", 1, "not an input recording"},
        BadLog{"newer version", "oilsite-input 2\n1 end\n", 1, "newer version"},
        BadLog{"cut before its end line", kHead + "1 stick 1 0\n2 stick 0 0\n", 3, "cut short"},
        BadLog{"cut inside a line", kHead + "1 stick 1 0\n2 poin", 3, "unknown command \"poin\""},
        BadLog{"cut inside a number pair", kHead + "1 pointer 64", 2, "pointer needs a position"},
        BadLog{"frame before the first", kHead + "0 stick 1 0\n1 end\n", 2, "frame number from 1"},
        BadLog{"frames out of order", kHead + "5 key Q\n4 key Q\n5 end\n", 3, "in order"},
        BadLog{"a time, not a frame", kHead + "0.5 key Q\n1 end\n", 2, "frame number"},
        BadLog{"unknown key", kHead + "1 hold F13\n1 end\n", 2, "key name"},
        BadLog{"not a number", kHead + "1 stick 1 nan\n1 end\n", 2, "stick needs two numbers"},
        BadLog{"extra word", kHead + "1 pointer up now\n1 end\n", 2, "pointer needs"},
        BadLog{"finger not a number", kHead + "1 touch 1 2 thumb\n1 end\n", 2, "finger number"},
        BadLog{"zero screen", kHead + "1 screen 0 720\n1 end\n", 2, "width and a height"},
        BadLog{"setting after a frame", kHead + "1 key Q\nsetting 5 CashAmount\n1 end\n", 3,
               "before the first"},
        BadLog{"setting without a value", kHead + "setting CashAmount\n1 end\n", 2, "whole number"},
        BadLog{"line after the end", kHead + "2 end\n3 key Q\n", 3, "follow the end"},
        BadLog{"no command", kHead + "4\n4 end\n", 2, "expected a command"}),
    [](const ::testing::TestParamInfo<BadLog>& param) {
      std::string name = param.param.what;
      std::replace_if(
          name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
      return name;
    });

}  // namespace
