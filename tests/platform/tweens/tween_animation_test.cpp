#include <gtest/gtest.h>

#include <string>

#include "platform/core/game_object.h"
#include "platform/tweens/tween_animation.h"
#include "support/host_fixture.h"

namespace {

using platform::Ease;
using platform::GameObject;
using platform::LoopType;
using platform::TweenAnimation;
using platform::TweenAnimationKind;
using platform::Vec3;

class TweenAnimationTest : public testing_support::HostFixture {
 protected:
  // A linear one-second move to (10, 0, 0), as a scene would declare it.
  TweenAnimation& Animate(GameObject& o, const std::string& id, bool autoPlay = true) {
    auto& animation = o.AddComponent<TweenAnimation>();
    animation.id = id;
    animation.kind = TweenAnimationKind::Move;
    animation.endValue = {10, 0, 0};
    animation.duration = 1.0f;
    animation.ease = Ease::Linear;
    animation.autoPlay = autoPlay;
    return animation;
  }
  float X(const GameObject& o) const { return o.transform().position().x; }
};

TEST_F(TweenAnimationTest, AutoPlayRunsFromCreationAndStaysToBeRestarted) {
  GameObject& bar = scene().CreateObject("Bar");
  Animate(bar, "MoveRight");
  Seconds(1.0);
  EXPECT_EQ(bar.transform().position(), Vec3(10, 0, 0));
  EXPECT_EQ(scene().tweens().count(), 1u);

  TweenAnimation::RestartById(bar, "MoveRight");
  EXPECT_EQ(X(bar), 0.0f);  // back at the pose it had when the animation was made
  Frames(30);
  EXPECT_NEAR(X(bar), 5.0f, 1e-3f);
}

TEST_F(TweenAnimationTest, RestartByIdActsOnThatObjectsAnimationsWithThatIdOnly) {
  GameObject& bar = scene().CreateObject("Bar");
  GameObject& other = scene().CreateObject("Other");
  TweenAnimation& right = Animate(bar, "MoveRight", false);
  TweenAnimation& left = Animate(bar, "MoveLeft", false);
  left.endValue = {-10, 0, 0};
  Animate(other, "MoveRight", false);
  Frames(5);
  EXPECT_EQ(X(bar), 0.0f);  // not auto-played

  right.Restart("MoveRight");
  Frames(30);
  EXPECT_NEAR(X(bar), 5.0f, 1e-3f);
  EXPECT_EQ(X(other), 0.0f);
  EXPECT_EQ(TweenAnimation::RestartById(bar, "Missing"), 0);
}

TEST_F(TweenAnimationTest, PauseAllByIdPausesEveryTweenInTheSceneWithThatId) {
  GameObject& rig = scene().CreateObject("Rig");
  GameObject& drill = scene().CreateObject("Drill");
  GameObject& free = scene().CreateObject("Free");
  TweenAnimation& shake = Animate(rig, "Shake");
  Animate(drill, "Shake");
  Animate(free, "Spin");
  scene().tweens().MoveY(free.transform(), 5.0f, 1.0f, {.id = "Shake"});  // started by code
  Frames(30);

  shake.PauseAllById("Shake");
  EXPECT_FALSE(shake.IsPlaying());
  const float rigX = X(rig);
  const float freeY = free.transform().position().y;
  Frames(10);
  EXPECT_EQ(X(rig), rigX);
  EXPECT_EQ(X(drill), rigX);
  EXPECT_EQ(free.transform().position().y, freeY);
  EXPECT_GT(X(free), rigX);  // "Spin" goes on
}

TEST_F(TweenAnimationTest, LoopsYoyoForEverOrRestartACountedNumberOfTimes) {
  GameObject& endless = scene().CreateObject("Endless");
  GameObject& thrice = scene().CreateObject("Thrice");
  TweenAnimation& yoyo = Animate(endless, "Shake");
  yoyo.loops = -1;
  yoyo.loopType = LoopType::Yoyo;
  Animate(thrice, "Pulse").loops = 3;
  Frames(150);  // 2.5 plays: half way through the third, which runs forwards
  EXPECT_NEAR(X(endless), 5.0f, 1e-3f);
  EXPECT_NEAR(X(thrice), 5.0f, 1e-3f);
  Frames(60);
  EXPECT_NEAR(X(endless), 5.0f, 1e-3f);  // half way back in the fourth
  EXPECT_EQ(X(thrice), 10.0f);           // done after its third play
  EXPECT_TRUE(yoyo.IsPlaying());
}

TEST_F(TweenAnimationTest, AnInactiveObjectCanBeRestartedBeforeItWasEverCreated) {
  GameObject& bar = scene().CreateObject("Bar");
  bar.SetActive(false);
  Animate(bar, "MoveRight", false);
  bar.SetActive(true);
  TweenAnimation::RestartById(bar, "MoveRight");  // in the activating frame, before Start
  Frames(60);
  EXPECT_EQ(X(bar), 10.0f);

  GameObject& hidden = scene().CreateObject("Hidden");
  hidden.SetActive(false);
  Animate(hidden, "FadeIn", false);
  EXPECT_EQ(TweenAnimation::RestartById(hidden, "FadeIn"), 1);
  Frames(60);
  EXPECT_EQ(X(hidden), 10.0f);
}

TEST_F(TweenAnimationTest, ACopyOfATemplateAnimatesItselfNotTheOriginal) {
  GameObject& original = scene().CreateTemplate("Panel");
  Animate(original, "Pop", false);
  GameObject& first = scene().Instantiate(original, {0, 0, 0});
  GameObject& second = scene().Instantiate(original, {0, 5, 0});
  TweenAnimation::RestartById(second, "Pop");
  Frames(60);
  EXPECT_EQ(X(first), 0.0f);
  EXPECT_EQ(second.transform().position(), Vec3(10, 0, 0));
}

TEST_F(TweenAnimationTest, EachKindPlaysItsTweenToTheEndValue) {
  struct Case {
    TweenAnimationKind kind;
    Vec3 endValue;
    Vec3 (*read)(const platform::Transform&);
    Vec3 expected;
  };
  auto position = [](const platform::Transform& t) { return t.position(); };
  auto scale = [](const platform::Transform& t) { return t.localScale(); };
  for (const Case& c : {
           Case{TweenAnimationKind::LocalMove, {1, 2, 3}, +position, {1, 2, 3}},
           Case{TweenAnimationKind::MoveY, {0, 4, 0}, +position, {1, 4, 1}},
           Case{TweenAnimationKind::Scale, {2, 2, 2}, +scale, {2, 2, 2}},
           Case{TweenAnimationKind::PunchScale, {0.5f, 0.5f, 0.5f}, +scale, {1, 1, 1}},
           Case{TweenAnimationKind::Jump, {3, 1, 3}, +position, {3, 1, 3}},
           Case{TweenAnimationKind::LocalJump, {3, 1, 3}, +position, {3, 1, 3}},
       }) {
    GameObject& o = scene().CreateObject("O");
    o.transform().SetPosition({1, 1, 1});
    TweenAnimation& animation = Animate(o, "A");
    animation.kind = c.kind;
    animation.endValue = c.endValue;
    Frames(60);
    EXPECT_EQ(c.read(o.transform()), c.expected) << static_cast<int>(c.kind);
  }
}

TEST_F(TweenAnimationTest, SceneNamesOfKindsAndLoopTypes) {
  using platform::EnumFromName;
  EXPECT_EQ(EnumFromName<TweenAnimationKind>("PunchScale"), TweenAnimationKind::PunchScale);
  EXPECT_EQ(EnumFromName<TweenAnimationKind>("LocalRotateBy"), TweenAnimationKind::LocalRotateBy);
  EXPECT_EQ(EnumFromName<TweenAnimationKind>("Fade"), std::nullopt);
  EXPECT_EQ(EnumFromName<LoopType>("Yoyo"), LoopType::Yoyo);
  EXPECT_EQ(EnumFromName<LoopType>("PingPong"), std::nullopt);
}

}  // namespace
