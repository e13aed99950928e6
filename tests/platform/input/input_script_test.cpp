#include <gtest/gtest.h>

#include "platform/input/input_script.h"

namespace {

using platform::InputScript;
using platform::Key;

TEST(InputScriptTest, EventsTakeEffectInTheirFrameAndHeldStateCarriesOn) {
  std::vector<InputScript::Error> errors;
  InputScript script = InputScript::Parse(
      "# walk right, press Q, hold the pointer\n"
      "0.0 stick 1 0\n"
      "0.5 key Q\n"
      "0.5 pointer 640 360\n"
      "1.0 stick 3 4\n"
      "1.0 pointer up\n",
      errors);
  ASSERT_TRUE(errors.empty());
  platform::InputFrame f = script.FrameAt(0.1);
  EXPECT_EQ(f.stick, platform::Vec2(1, 0));
  EXPECT_TRUE(f.keysDown.empty());
  f = script.FrameAt(0.5);
  EXPECT_EQ(f.keysDown, std::vector<Key>{Key::Q});
  EXPECT_TRUE(f.pointerHeld);
  f = script.FrameAt(0.6);
  EXPECT_TRUE(f.keysDown.empty()) << "a key goes down once";
  EXPECT_TRUE(f.keysHeld.empty());
  EXPECT_TRUE(f.pointerHeld);
  f = script.FrameAt(1.0);
  EXPECT_FLOAT_EQ(glm::length(*f.stick), 1.0f) << "the stick never reports more than full deflection";
  EXPECT_FALSE(f.pointerHeld);
}

// A finger is reported as the page reports it: a touch at its place, and no pointer.
TEST(InputScriptTest, AFingerIsATouchUntilItIsLifted) {
  std::vector<InputScript::Error> errors;
  InputScript script = InputScript::Parse(
      "0.5 touch 100 200\n"
      "1.0 touch 150 250   # slid\n"
      "1.5 touch up\n",
      errors);
  ASSERT_TRUE(errors.empty());
  platform::InputFrame f = script.FrameAt(0.1);
  EXPECT_TRUE(f.touches.empty());
  f = script.FrameAt(0.5);
  ASSERT_EQ(f.touches.size(), 1u);
  EXPECT_EQ(f.touches[0].position, platform::Vec2(100, 200));
  EXPECT_FALSE(f.pointerHeld);
  f = script.FrameAt(1.2);
  ASSERT_EQ(f.touches.size(), 1u);
  EXPECT_EQ(f.touches[0].position, platform::Vec2(150, 250));
  const int finger = f.touches[0].id;
  EXPECT_EQ(script.FrameAt(1.4).touches[0].id, finger) << "one finger throughout";
  EXPECT_TRUE(script.FrameAt(1.5).touches.empty());
}

TEST(InputScriptTest, HoldingTheScreenIsTheButtonOrAFinger) {
  platform::Input input;
  EXPECT_FALSE(input.pointerOrTouchHeld());
  platform::InputFrame frame;
  frame.pointerHeld = true;
  input.SetFrame(frame);
  EXPECT_TRUE(input.pointerOrTouchHeld());
  frame.pointerHeld = false;
  frame.touches = {{3, {10.0f, 10.0f}}};
  input.SetFrame(frame);
  EXPECT_TRUE(input.pointerOrTouchHeld());
  EXPECT_FALSE(input.pointerHeld());
}

TEST(InputScriptTest, FaultsAreReportedWithTheirLines) {
  std::vector<InputScript::Error> errors;
  InputScript::Parse("0.0 stick 1\n0.5 jump\n0.2 key Q\nx\n0.9 key F13\n0.9 pointer 1 nan\n0.9 touch down\n",
                     errors);
  ASSERT_EQ(errors.size(), 7u);
  EXPECT_EQ(errors[0].line, 1);
  EXPECT_EQ(errors[0].message, "stick needs two numbers");
  EXPECT_EQ(errors[1].message, "unknown command \"jump\"");
  EXPECT_EQ(errors[2].message, "times must be finite and in order");
  EXPECT_EQ(errors[3].message, "expected a time in seconds");
  EXPECT_EQ(errors[4].message, "unknown key \"F13\"");
  EXPECT_EQ(errors[5].message, "pointer needs a position or \"up\"");
  EXPECT_EQ(errors[6].message, "touch needs a position or \"up\"");
}

}  // namespace
