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

TEST(InputScriptTest, FaultsAreReportedWithTheirLines) {
  std::vector<InputScript::Error> errors;
  InputScript::Parse("0.0 stick 1\n0.5 jump\n0.2 key Q\nx\n0.9 key F13\n0.9 pointer 1 nan\n", errors);
  ASSERT_EQ(errors.size(), 6u);
  EXPECT_EQ(errors[0].line, 1);
  EXPECT_EQ(errors[0].message, "stick needs two numbers");
  EXPECT_EQ(errors[1].message, "unknown command \"jump\"");
  EXPECT_EQ(errors[2].message, "times must be finite and in order");
  EXPECT_EQ(errors[3].message, "expected a time in seconds");
  EXPECT_EQ(errors[4].message, "unknown key \"F13\"");
  EXPECT_EQ(errors[5].message, "pointer needs a position or \"up\"");
}

}  // namespace
