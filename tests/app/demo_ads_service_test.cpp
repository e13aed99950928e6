// The demo ads service: closed at once with nobody there, a placeholder the player closes in a window.
#include "app/demo_ads_service.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/scene_query.h"
#include "platform/ui/button.h"
#include "platform/ui/joystick.h"
#include "platform/ui/ui_graphics.h"
#include "support/host_fixture.h"

namespace {

using platform::Vec2;

// Plays the player's part: a test asks the service for an ad, runs input frames through the host,
// then finds the Button in the live scene and presses at its centre. Callbacks add to counters
// that live in the test or the fixture, so a check can tell no call from one call and from two. An
// ad has to be shown and a frame run before the button is looked up. A service built with just a
// log has no screen to use and answers before its call returns.
constexpr Vec2 kScreen{1280.0f, 720.0f};

// Carries the same kScreen that OnClose and PressTarget are given, so a point worked out from the
// layout is the point that gets pressed.
platform::InputFrame Released() {
  platform::InputFrame frame;
  frame.screenSize = kScreen;
  return frame;
}

platform::InputFrame Pointer(Vec2 position) {
  platform::InputFrame frame = Released();
  frame.pointerHeld = true;
  frame.pointerPosition = position;
  return frame;
}

class DemoAdsTest : public testing_support::HostFixture {
 protected:
  DemoAdsTest() {
    // The joystick is in the scene before an ad is shown, so the tests can tell whether a press
    // reaches the game beneath.
    joystick = &scene().CreateObject("Joystick").AddComponent<platform::Joystick>();
    Frames(1, Released());
  }

  platform::Button* CloseButton() {
    // Takes the first live Button, which is enough because this fixture adds none of its own. Null
    // means that no placeholder is up.
    const auto buttons = platform::FindLiveComponents<platform::Button>(scene());
    return buttons.empty() ? nullptr : buttons.front();
  }
  // Needs a placeholder on screen, since neither the button nor its rectangle is checked here.
  Vec2 OnClose() { return CloseButton()->element()->ScreenRect(kScreen)->centre(); }

  // Pressed at `point` for a few frames, then released.
  void Tap(Vec2 point) {
    Frames(3, Pointer(point));
    Frames(1, Released());
  }

  bool Logged(const std::string& line) const {
    return std::find(echoed.begin(), echoed.end(), line) != echoed.end();
  }

  app::DemoAdsService shown{log(), host()};
  platform::Joystick* joystick = nullptr;
  int closed = 0;
};

TEST_F(DemoAdsTest, AnInterstitialCoversTheScreenUntilClosed) {
  shown.ShowInterstitial([this] { ++closed; });
  Frames(30, Released());

  EXPECT_EQ(closed, 0);
  ASSERT_NE(CloseButton(), nullptr);
  const auto texts = platform::FindLiveComponents<platform::Text>(scene());
  EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                          [](const platform::Text* t) { return t->text == "Advertisement (demo)"; }));
  // Every point of the screen is taken by the placeholder, nothing falls through to the game.
  for (const Vec2 point : {Vec2(1.0f), kScreen - 1.0f, kScreen * 0.5f, Vec2(1.0f, kScreen.y - 1.0f)}) {
    const platform::UiElement* target = platform::PressTarget(scene(), point, kScreen);
    ASSERT_NE(target, nullptr) << point.x << ", " << point.y;
    EXPECT_GE(target->canvas()->sortOrder, 100);
  }
}

TEST_F(DemoAdsTest, PressingCloseHidesItAndRunsTheCallbackOnce) {
  shown.ShowInterstitial([this] { ++closed; });
  Frames(1, Released());
  // Read before the tap, because there is no button to ask afterwards. The second tap on the same
  // spot shows that nothing is left there to run the callback again.
  const Vec2 onClose = OnClose();

  Tap(onClose);
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(Logged("demo ads: interstitial closed"));
  EXPECT_EQ(CloseButton(), nullptr);
  EXPECT_TRUE(platform::FindLiveComponents<platform::Panel>(scene()).empty());

  Tap(onClose);
  EXPECT_EQ(closed, 1);
}

TEST_F(DemoAdsTest, APressElsewhereNeitherClosesItNorMovesTheJoystick) {
  shown.ShowInterstitial([this] { ++closed; });
  Frames(1, Released());

  Frames(1, Pointer({300.0f, 400.0f}));
  // A drag of 200 units to the right. The next test presses the same starting point with the ad
  // closed and the joystick does respond, so it is the ad that blocks it here.
  Frames(3, Pointer({500.0f, 400.0f}));
  EXPECT_FALSE(joystick->IsDragging());
  EXPECT_EQ(joystick->Direction(), Vec2(0.0f));
  Frames(1, Released());

  EXPECT_EQ(closed, 0);
  EXPECT_NE(CloseButton(), nullptr);
}

TEST_F(DemoAdsTest, TheJoystickTakesPressesAgainOnceItIsClosed) {
  shown.ShowInterstitial([this] { ++closed; });
  Frames(1, Released());
  Tap(OnClose());

  Frames(3, Pointer({300.0f, 400.0f}));
  EXPECT_TRUE(joystick->IsDragging());
}

TEST_F(DemoAdsTest, ItStaysUpWhenAnotherSceneLoads) {
  shown.ShowInterstitial([this] { ++closed; });
  Frames(1, Released());
  host().LoadScene(host().NewScene());
  Frames(1, Released());

  ASSERT_NE(CloseButton(), nullptr);
  Tap(OnClose());
  EXPECT_EQ(closed, 1);
}

TEST_F(DemoAdsTest, ARewardedVideoEarnsOnlyWhenLeftOpenLongEnough) {
  struct Case {
    double openSeconds;
    bool earned;
  };
  // The half second on top of the threshold keeps the second case clear of frame rounding.
  for (const Case c : {Case{1.0, false}, Case{app::DemoAdsService::kRewardedWatchSeconds + 0.5, true}}) {
    std::vector<bool> results;
    shown.ShowRewardedVideo([&](bool earned) { results.push_back(earned); });
    Seconds(c.openSeconds, Released());
    Tap(OnClose());
    // Comparing the whole vector checks the answer and that it came exactly once.
    EXPECT_EQ(results, std::vector<bool>{c.earned}) << c.openSeconds << " s";
  }
}

TEST_F(DemoAdsTest, WithNobodyThereEveryAdClosesAtOnce) {
  app::DemoAdsService atOnce(log());
  // Stays empty if the callback is not run, which a plain bool could not tell from an answer of
  // false.
  std::optional<bool> earned;
  atOnce.ShowInterstitial([this] { ++closed; });
  atOnce.ShowRewardedVideo([&](bool e) { earned = e; });

  // No frame has run since the requests, so both callbacks ran inside the calls themselves.
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(earned, true);
  EXPECT_TRUE(Logged("demo ads: interstitial shown and closed"));
  EXPECT_EQ(CloseButton(), nullptr);
}

}  // namespace
