// The floating joystick from drags, keys and an analog stick.
#include "platform/ui/joystick.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/button.h"
#include "platform/ui/ui_element.h"
#include "platform/ui/ui_graphics.h"
#include "ui_fixture.h"

namespace {

using platform::InputFrame;
using platform::Joystick;
using platform::Key;
using platform::Vec2;

class JoystickTest : public testing_support::UiFixture {
 protected:
  JoystickTest() {
    joystick.radius = 100.0f;
    joystick.deadZone = 0.0f;
  }

  // Presses at `from`, then drags to `to` and holds there.
  void Drag(Vec2 from, Vec2 to) {
    Frames(1, Pointer(from));
    Frames(1, Pointer(to));
  }

  static InputFrame Keys(std::vector<Key> held) {
    InputFrame frame;
    frame.keysHeld = std::move(held);
    frame.screenSize = kScreen;
    return frame;
  }

  void ExpectDirection(Vec2 expected) {
    EXPECT_NEAR(joystick.Horizontal(), expected.x, 1e-4f);
    EXPECT_NEAR(joystick.Vertical(), expected.y, 1e-4f);
    EXPECT_EQ(joystick.Direction(), Vec2(joystick.Horizontal(), joystick.Vertical()));
  }

  Joystick& joystick = scene().CreateObject("Joystick").AddComponent<Joystick>();
  const Vec2 centre{640.0f, 360.0f};
};

struct DragCase {
  Vec2 offset;  // screen pixels, y down
  Vec2 direction;
};

TEST_F(JoystickTest, DragDeflectsFromWhereThePressBegan) {
  for (const auto& [offset, direction] : {
           DragCase{{50.0f, 0.0f}, {0.5f, 0.0f}},
           DragCase{{0.0f, -100.0f}, {0.0f, 1.0f}},  // up the screen is forward
           DragCase{{-30.0f, 40.0f}, {-0.3f, -0.4f}},
           DragCase{{300.0f, -400.0f}, {0.6f, 0.8f}},  // beyond the radius: full deflection
           DragCase{{0.0f, 0.0f}, {0.0f, 0.0f}},
       }) {
    SCOPED_TRACE(testing::Message() << "offset " << offset.x << ", " << offset.y);
    Drag(centre, centre + offset);
    EXPECT_TRUE(joystick.IsDragging());
    ExpectDirection(direction);
    EXPECT_LE(glm::length(joystick.Direction()), 1.0f + 1e-6f);
    EXPECT_EQ(joystick.basePosition(), centre);
    Frames(1);
    ExpectDirection({0.0f, 0.0f});
    EXPECT_FALSE(joystick.IsDragging());
  }
}

TEST_F(JoystickTest, KnobStaysWithinTheRadius) {
  Drag(centre, centre + Vec2(0.0f, 500.0f));
  EXPECT_NEAR(glm::distance(joystick.knobPosition(), centre), 100.0f, 1e-3f);
  EXPECT_GT(joystick.knobPosition().y, centre.y);
}

TEST_F(JoystickTest, DeadZoneReportsNothingAndThenRisesFromZero) {
  joystick.deadZone = 0.2f;
  for (const auto& [offset, direction] : {
           DragCase{{15.0f, 0.0f}, {0.0f, 0.0f}},
           DragCase{{20.0f, 0.0f}, {0.0f, 0.0f}},
           DragCase{{60.0f, 0.0f}, {0.5f, 0.0f}},
           DragCase{{0.0f, 150.0f}, {0.0f, -1.0f}},
       }) {
    Drag(centre, centre + offset);
    ExpectDirection(direction);
    Frames(1);
  }
}

struct KeyCase {
  std::vector<Key> held;
  Vec2 direction;
};

TEST_F(JoystickTest, ArrowKeysAndWasdDriveTheSameValues) {
  const float d = std::sqrt(0.5f);
  for (const auto& [held, direction] : {
           KeyCase{{Key::W}, {0.0f, 1.0f}},
           KeyCase{{Key::Up}, {0.0f, 1.0f}},
           KeyCase{{Key::S}, {0.0f, -1.0f}},
           KeyCase{{Key::Down}, {0.0f, -1.0f}},
           KeyCase{{Key::A}, {-1.0f, 0.0f}},
           KeyCase{{Key::Left}, {-1.0f, 0.0f}},
           KeyCase{{Key::D}, {1.0f, 0.0f}},
           KeyCase{{Key::Right}, {1.0f, 0.0f}},
           KeyCase{{Key::W, Key::D}, {d, d}},
           KeyCase{{Key::Down, Key::Left}, {-d, -d}},
           KeyCase{{Key::W, Key::Up}, {0.0f, 1.0f}},
           KeyCase{{Key::A, Key::D}, {0.0f, 0.0f}},
           KeyCase{{Key::Q, Key::E}, {0.0f, 0.0f}},
       }) {
    Frames(1, Keys(held));
    ExpectDirection(direction);
  }
  Frames(1);
  ExpectDirection({0.0f, 0.0f});
}

TEST_F(JoystickTest, DiagonalKeysGiveLengthOneWithTheDeadZoneOn) {
  joystick.deadZone = 0.1f;
  Frames(1, Keys({Key::Up, Key::Right}));
  EXPECT_NEAR(glm::length(joystick.Direction()), 1.0f, 1e-6f);
}

TEST_F(JoystickTest, KeysWinOverADragAndAnAnalogStickOverBoth) {
  Frames(1, Pointer(centre));
  InputFrame frame = Pointer(centre + Vec2(50.0f, 0.0f));
  frame.keysHeld = {Key::W};
  Frames(1, frame);
  ExpectDirection({0.0f, 1.0f});
  frame.stick = Vec2(3.0f, 4.0f);
  Frames(1, frame);
  ExpectDirection({0.6f, 0.8f});
  frame.stick = Vec2(std::nanf(""), 0.0f);
  Frames(1, frame);
  ExpectDirection({0.0f, 0.0f});
}

TEST_F(JoystickTest, APressThatAButtonOrPanelTakesDoesNotMoveTheStick) {
  ScreenElement("Upgrade", {100.0f, 100.0f}, {100.0f, 50.0f}).AddComponent<platform::Button>();
  ScreenElement("Panel", {500.0f, 500.0f}, {100.0f, 100.0f}).AddComponent<platform::Panel>();
  Drag({150.0f, 120.0f}, {250.0f, 120.0f});
  EXPECT_FALSE(joystick.IsDragging());
  ExpectDirection({0.0f, 0.0f});
  Frames(1);
  Drag({550.0f, 550.0f}, {550.0f, 450.0f});
  EXPECT_FALSE(joystick.IsDragging());
  Frames(1);
  Drag({150.0f, 300.0f}, {150.0f, 110.0f});
  SCOPED_TRACE("a drag that began outside may pass over a button");
  ExpectDirection({0.0f, 1.0f});
}

TEST_F(JoystickTest, TheFirstFingerKeepsTheStick) {
  Frames(1, Touches({{1, centre}}));
  Frames(1, Touches({{1, centre + Vec2(50.0f, 0.0f)}, {2, {100.0f, 100.0f}}}));
  ExpectDirection({0.5f, 0.0f});
  Frames(1, Touches({{2, {100.0f, 0.0f}}}));
  SCOPED_TRACE("a finger that came second does not take over");
  ExpectDirection({0.0f, 0.0f});
}

TEST_F(JoystickTest, TheRadiusFollowsTheCanvasScale) {
  platform::GameObject& canvasObject = scene().CreateObject("Canvas");
  auto& canvas = canvasObject.AddComponent<platform::Canvas>();
  canvas.referenceSize = {640.0f, 360.0f};  // two pixels per unit on this screen
  joystick.gameObject().transform().SetParent(&canvasObject.transform());
  EXPECT_FLOAT_EQ(joystick.RadiusInPixels(kScreen), 200.0f);
  Drag(centre, centre + Vec2(100.0f, 0.0f));
  ExpectDirection({0.5f, 0.0f});
}

TEST_F(JoystickTest, ADisabledJoystickReportsNothing) {
  Drag(centre, centre + Vec2(100.0f, 0.0f));
  joystick.SetEnabled(false);
  ExpectDirection({0.0f, 0.0f});
  EXPECT_FALSE(joystick.IsDragging());
  joystick.SetEnabled(true);
  Frames(1, Pointer(centre + Vec2(100.0f, 0.0f)));
  SCOPED_TRACE("the finger held through the switch does not grab the stick");
  ExpectDirection({0.0f, 0.0f});
}

}  // namespace
