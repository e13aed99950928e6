#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/input_gatherer.h"
#include "platform/input/input_script.h"

namespace {

using platform::InputFrame;
using platform::InputGatherer;
using platform::Vec2;

constexpr double kDt = 1.0 / 60.0;
const Vec2 kScreen(400, 720);

// What comes in before each frame: 'd' down, 'u' up, 'm' a move, '.' nothing. Each letter is one
// event; a group of letters before one frame is written together, so "du" is a tap within a frame.
struct Timeline {
  const char* what;
  std::vector<std::string> beforeFrame;
  std::vector<bool> held;  // in each frame
};

enum class Contact { Mouse, Finger };

std::vector<bool> Play(const Timeline& timeline, Contact contact) {
  InputGatherer gatherer;
  std::vector<bool> held;
  for (const std::string& events : timeline.beforeFrame) {
    for (const char event : events) {
      const Vec2 at(100, event == 'm' ? 300 : 200);
      if (contact == Contact::Mouse) {
        if (event == 'm') gatherer.OnMouseMove(at);
        if (event == 'd' || event == 'u') gatherer.OnMouse(event == 'd', at);
      } else if (event != '.') {
        gatherer.OnTouch(3, at, event == 'u');
      }
    }
    const InputFrame frame = gatherer.TakeFrame(kScreen);
    held.push_back(contact == Contact::Mouse ? frame.pointerHeld : !frame.touches.empty());
  }
  return held;
}

class GathererTimelineTest : public ::testing::TestWithParam<Timeline> {};

TEST_P(GathererTimelineTest, TheMouseAndAFingerAreHeldInTheseFrames) {
  EXPECT_EQ(Play(GetParam(), Contact::Mouse), GetParam().held) << "mouse";
  EXPECT_EQ(Play(GetParam(), Contact::Finger), GetParam().held) << "finger";
}

INSTANTIATE_TEST_SUITE_P(
    Table, GathererTimelineTest,
    ::testing::Values(Timeline{"released after frames saw it", {"d", ".", "m", "u", "."}, {1, 1, 1, 0, 0}},
                      Timeline{"tapped between two frames", {".", "du", ".", "."}, {0, 1, 0, 0}},
                      Timeline{"released then pressed again", {"d", "ud", "u", "."}, {1, 1, 0, 0}},
                      Timeline{"tapped twice, one frame each", {"du", "du", "."}, {1, 1, 0}}),
    [](const ::testing::TestParamInfo<Timeline>& param) {
      std::string name = param.param.what;
      for (char& c : name)
        if (c == ' ' || c == ',') c = '_';
      return name;
    });

// A script time that the frame `number` reaches and the one before it does not.
std::string DuringFrame(int number) {
  return std::to_string((number - 0.5) * kDt);
}

// The page used to keep a released button held for one more frame than a script's "pointer up".
TEST(InputGathererTest, AReleasedButtonIsUpInTheFrameAnInputScriptLetsItGo) {
  std::vector<platform::InputScript::Error> errors;
  platform::InputScript script = platform::InputScript::Parse(
      DuringFrame(1) + " pointer 100 200\n" + DuringFrame(4) + " pointer up\n", errors);
  ASSERT_TRUE(errors.empty());
  InputGatherer page;
  for (int frame = 1; frame <= 6; ++frame) {
    if (frame == 1) page.OnMouse(true, Vec2(100, 200));
    if (frame == 4) page.OnMouse(false, Vec2(100, 200));
    const InputFrame scripted = script.FrameAt(frame * kDt);
    const InputFrame gathered = page.TakeFrame(kScreen);
    EXPECT_EQ(gathered.pointerHeld, scripted.pointerHeld) << "frame " << frame;
    if (scripted.pointerHeld) {
      EXPECT_EQ(gathered.pointerPosition, scripted.pointerPosition) << "frame " << frame;
    }
  }
}

TEST(InputGathererTest, KeysGoDownOnceAndATapBetweenFramesCountsAsHeldOnce) {
  InputGatherer page;
  page.OnKey(platform::Key::W, true, false);
  page.OnKey(platform::Key::W, true, true);  // auto-repeat
  InputFrame frame = page.TakeFrame(kScreen);
  EXPECT_EQ(frame.keysDown, std::vector{platform::Key::W});
  EXPECT_EQ(frame.keysHeld, std::vector{platform::Key::W});
  page.OnKey(platform::Key::Q, true, false);
  page.OnKey(platform::Key::Q, false, false);
  frame = page.TakeFrame(kScreen);
  EXPECT_EQ(frame.keysDown, std::vector{platform::Key::Q});
  EXPECT_EQ(frame.keysHeld, (std::vector{platform::Key::W, platform::Key::Q}));
  page.ReleaseAll();
  frame = page.TakeFrame(kScreen);
  EXPECT_TRUE(frame.keysHeld.empty());
}

}  // namespace
