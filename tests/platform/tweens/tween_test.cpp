#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/tweens/tween_pool.h"
#include "support/host_fixture.h"

namespace {

using platform::Ease;
using platform::EulerToQuat;
using platform::GameObject;
using platform::Quat;
using platform::Transform;
using platform::TweenHandle;
using platform::TweenOptions;
using platform::TweenPool;
using platform::Vec3;

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// The same orientation, whichever sign the quaternion has.
void ExpectSameRotation(const Quat& a, const Quat& b) {
  EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f);
}

struct Gauge : platform::Behaviour<Gauge> {
  static constexpr std::string_view kTypeName = "Gauge";
  float amount = 0.0f;
  std::vector<float> shown;
  void Show(float value) { shown.push_back(value); }
};

class TweenTest : public testing_support::HostFixture {
 protected:
  TweenPool& tweens() { return scene().tweens(); }

  GameObject& Make(const std::string& name, Vec3 position = {}) {
    GameObject& o = scene().CreateObject(name);
    o.transform().SetPosition(position);
    return o;
  }
  // A child of a moved, turned and scaled parent, so that local and world values differ.
  GameObject& MakeChild(const std::string& name, Vec3 localPosition) {
    GameObject& parent = Make(name + "Parent", {5, 1, -2});
    parent.transform().SetEulerAngles({0, 90, 0});
    parent.transform().SetLocalScale({2, 2, 2});
    GameObject& child = scene().CreateObject(name, &parent);
    child.transform().SetLocalPosition(localPosition);
    return child;
  }

  // Counts the completions of the tweens it is given to.
  platform::TweenCallback Count() {
    return [this] { ++completions; };
  }

  int completions = 0;
};

TEST_F(TweenTest, EveryKindEndsExactlyOnItsTargetAndCompletesOnce) {
  struct Case {
    const char* name;
    bool child;
    std::function<TweenHandle(TweenPool&, Transform&, platform::TweenCallback)> start;
    std::function<void(const Transform&)> check;
  };
  const Case cases[] = {
      {"move", false,
       [](TweenPool& p, Transform& t, auto done) {
         return p.Move(t, {1.1f, 2.3f, -3.7f}, 0.5f, {.onComplete = done});
       },
       [](const Transform& t) { EXPECT_EQ(t.position(), Vec3(1.1f, 2.3f, -3.7f)); }},
      {"local move", true,
       [](TweenPool& p, Transform& t, auto done) {
         return p.Move(t, {0.3f, -1.7f, 2.9f}, 0.5f, {.local = true, .onComplete = done});
       },
       [](const Transform& t) { EXPECT_EQ(t.localPosition(), Vec3(0.3f, -1.7f, 2.9f)); }},
      {"move y", false,
       [](TweenPool& p, Transform& t, auto done) { return p.MoveY(t, 4.3f, 0.5f, {.onComplete = done}); },
       [](const Transform& t) { EXPECT_EQ(t.position(), Vec3(1, 4.3f, 3)); }},
      {"rotate", false,
       [](TweenPool& p, Transform& t, auto done) {
         return p.Rotate(t, {10, 200, 30}, 0.5f, {.onComplete = done});
       },
       [](const Transform& t) {
         ExpectSameRotation(t.rotation(), EulerToQuat({10, 200, 30}));
       }},
      {"local rotate", true,
       [](TweenPool& p, Transform& t, auto done) {
         return p.Rotate(t, {0, 45, 0}, 0.5f, {.local = true, .onComplete = done});
       },
       [](const Transform& t) {
         ExpectSameRotation(t.localRotation(), EulerToQuat({0, 45, 0}));
       }},
      {"rotate by", false,
       [](TweenPool& p, Transform& t, auto done) {
         return p.RotateBy(t, {0, 90, 0}, 0.5f, {.onComplete = done});
       },
       [](const Transform& t) {
         ExpectSameRotation(t.rotation(), EulerToQuat({0, 90, 0}));
       }},
      {"scale", false,
       [](TweenPool& p, Transform& t, auto done) {
         return p.Scale(t, {0.1f, 2.7f, 1.3f}, 0.5f, {.onComplete = done});
       },
       [](const Transform& t) { EXPECT_EQ(t.localScale(), Vec3(0.1f, 2.7f, 1.3f)); }},
      {"punch scale", false,
       [](TweenPool& p, Transform& t, auto done) {
         return p.PunchScale(t, {0.3f, 0.3f, 0.3f}, 0.5f, {}, {.onComplete = done});
       },
       [](const Transform& t) { EXPECT_EQ(t.localScale(), Vec3(1, 1, 1)); }},
      {"jump", false,
       [](TweenPool& p, Transform& t, auto done) {
         return p.Jump(t, {7.1f, 0.3f, -2.2f}, 0.5f, {.height = 1.0f, .jumps = 2}, {.onComplete = done});
       },
       [](const Transform& t) { EXPECT_EQ(t.position(), Vec3(7.1f, 0.3f, -2.2f)); }},
      {"local jump", true,
       [](TweenPool& p, Transform& t, auto done) {
         return p.Jump(t, {-0.7f, 0.1f, 1.9f}, 0.5f, {.height = 1.0f}, {.local = true, .onComplete = done});
       },
       [](const Transform& t) { EXPECT_EQ(t.localPosition(), Vec3(-0.7f, 0.1f, 1.9f)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    completions = 0;
    GameObject& o = c.child ? MakeChild(c.name, {1, 2, 3}) : Make(c.name, {1, 2, 3});
    const TweenHandle handle = c.start(tweens(), o.transform(), Count());
    Frames(29);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(tweens().IsAlive(handle));
    Frames(1);  // 30 frames of 1/60 s: the end
    c.check(o.transform());
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tweens().IsAlive(handle));
    Frames(5);
    c.check(o.transform());
    EXPECT_EQ(completions, 1);
  }
  EXPECT_EQ(tweens().count(), 0u);
}

TEST_F(TweenTest, WorldMovesOfAChildReachTheWorldTarget) {
  GameObject& child = MakeChild("Child", {1, 0, 0});
  tweens().Move(child.transform(), {3, 4, 5}, 0.25f);
  tweens().Jump(child.transform(), {3, 4, 5}, 0.25f, {.height = 2.0f});
  Seconds(0.25);
  ExpectNear(child.transform().position(), {3, 4, 5});
}

TEST_F(TweenTest, TheDefaultEaseIsOutQuad) {
  GameObject& eased = Make("Eased");
  GameObject& linear = Make("Linear");
  tweens().Move(eased.transform(), {10, 0, 0}, 1.0f);
  tweens().Move(linear.transform(), {10, 0, 0}, 1.0f, {.ease = Ease::Linear});
  Frames(30);  // halfway
  EXPECT_NEAR(eased.transform().position().x, 7.5f, 1e-3f);
  EXPECT_NEAR(linear.transform().position().x, 5.0f, 1e-3f);
}

TEST_F(TweenTest, StartValuesAreReadInTheStartingCall) {
  GameObject& o = Make("O", {0, 0, 0});
  tweens().Move(o.transform(), {10, 0, 0}, 1.0f, {.ease = Ease::Linear});
  o.transform().SetPosition({-10, 0, 0});  // moved after the start: the tween does not care
  Frames(30);
  EXPECT_NEAR(o.transform().position().x, 5.0f, 1e-3f);
}

TEST_F(TweenTest, RelativeValuesAreAddedToTheStart) {
  GameObject& o = Make("O", {2, 3, 4});
  o.transform().SetLocalScale({2, 2, 2});
  tweens().Move(o.transform(), {1, 0, -1}, 0.5f, {.relative = true});
  tweens().Scale(o.transform(), {0.5f, 0, 0}, 0.5f, {.relative = true});
  Seconds(0.5);
  EXPECT_EQ(o.transform().position(), Vec3(3, 3, 3));
  EXPECT_EQ(o.transform().localScale(), Vec3(2.5f, 2, 2));
  tweens().MoveY(o.transform(), -2.0f, 0.5f, {.relative = true});
  Seconds(0.5);
  EXPECT_EQ(o.transform().position(), Vec3(3, 1, 3));
}

TEST_F(TweenTest, RotatingByTurnsThroughEveryDegree) {
  GameObject& o = Make("Drill");
  o.transform().SetEulerAngles({0, 30, 0});
  // A relative rotation is a rotation by: one full turn, not none.
  tweens().Rotate(o.transform(), {0, 360, 0}, 1.0f, {.ease = Ease::Linear, .relative = true});
  Frames(30);
  EXPECT_NEAR(o.transform().eulerAngles().y, 210.0f, 0.1f);
  Frames(30);
  ExpectSameRotation(o.transform().rotation(), EulerToQuat({0, 30, 0}));
  EXPECT_EQ(tweens().count(), 0u);
}

TEST_F(TweenTest, RotatingToTakesTheShorterArc) {
  GameObject& o = Make("O");
  o.transform().SetEulerAngles({0, 350, 0});
  tweens().Rotate(o.transform(), {0, 10, 0}, 1.0f, {.ease = Ease::Linear});
  Frames(30);
  ExpectSameRotation(o.transform().rotation(), EulerToQuat({0, 0, 0}));
}

TEST_F(TweenTest, AJumpPeaksAtItsHeightAboveTheStraightPathAndLands) {
  struct Case {
    int jumps;
    float height;
  };
  for (const Case& c : {Case{1, 2.0f}, Case{3, 0.5f}}) {
    SCOPED_TRACE(c.jumps);
    GameObject& can = Make("Can", {0, 1, 0});
    tweens().Jump(can.transform(), {6, 1, 0}, 1.0f, {.height = c.height, .jumps = c.jumps},
                  {.ease = Ease::Linear});
    float highest = 0.0f;
    int landings = 0;  // frames at which the can touches the path between the start and the end
    for (int frame = 1; frame <= 60; ++frame) {
      Frames(1);
      const float above = can.transform().position().y - 1.0f;
      highest = std::max(highest, above);
      if (frame < 60 && above < 1e-4f) ++landings;
      EXPECT_GE(above, -1e-5f);
    }
    EXPECT_NEAR(highest, c.height, 0.01f);
    EXPECT_EQ(landings, c.jumps - 1);
    EXPECT_EQ(can.transform().position(), Vec3(6, 1, 0));
  }
}

TEST_F(TweenTest, APunchSwingsOutAndBackAndEndsOnTheStartScale) {
  GameObject& label = Make("Label");
  label.transform().SetLocalScale({2, 2, 2});
  tweens().PunchScale(label.transform(), {0.3f, 0.3f, 0.3f}, 0.5f, {.elasticity = 0.5f});
  float widest = 2.0f;
  float narrowest = 2.0f;
  for (int i = 0; i < 29; ++i) {
    Frames(1);
    widest = std::max(widest, label.transform().localScale().x);
    narrowest = std::min(narrowest, label.transform().localScale().x);
  }
  EXPECT_GT(widest, 2.15f);
  EXPECT_LE(widest, 2.3f);
  EXPECT_LT(narrowest, 1.95f);
  EXPECT_GT(narrowest, 2.0f - 0.3f * 0.5f);  // swings back no further than the elasticity lets it
  Frames(1);
  EXPECT_EQ(label.transform().localScale(), Vec3(2, 2, 2));
}

TEST_F(TweenTest, ATweenWhoseTargetIsDestroyedGoesWithoutItsCompletion) {
  GameObject& can = Make("Can");
  GameObject& other = Make("Other");
  const TweenHandle doomed = tweens().Move(can.transform(), {5, 0, 0}, 0.5f, {.onComplete = Count()});
  const TweenHandle kept = tweens().Move(other.transform(), {5, 0, 0}, 0.5f, {.onComplete = Count()});
  Frames(10);
  scene().Destroy(can);
  Frames(1);
  EXPECT_FALSE(tweens().IsAlive(doomed));
  EXPECT_TRUE(tweens().IsAlive(kept));
  Seconds(1.0);
  EXPECT_EQ(completions, 1);  // only the other one's
  EXPECT_EQ(tweens().count(), 0u);
}

// Transforms are stored side by side and a destroyed one's storage is handed to the next object
// made, so a tween that outlived its target would move a stranger.
TEST_F(TweenTest, ATweenOnADestroyedTargetNeverMovesTheObjectsMadeAfterIt) {
  std::vector<GameObject*> doomed;
  for (int i = 0; i < 3; ++i) {
    doomed.push_back(&Make("Doomed" + std::to_string(i)));
    tweens().Move(doomed.back()->transform(), {5, 0, 0}, 0.5f, {.onComplete = Count()});
    tweens().Rotate(doomed.back()->transform(), {0, 90, 0}, 0.5f, {.onComplete = Count()});
  }
  Frames(5);
  for (GameObject* o : doomed) scene().Destroy(*o);
  Frames(1);
  std::vector<GameObject*> later;
  for (int i = 0; i < 3; ++i) later.push_back(&Make("Later" + std::to_string(i)));
  Seconds(1.0);
  for (const GameObject* o : later) {
    EXPECT_EQ(o->transform().position(), Vec3(0, 0, 0));
    EXPECT_EQ(o->transform().rotation(), platform::kIdentity);
  }
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(tweens().count(), 0u);
}

TEST_F(TweenTest, ATweenWhoseOwnerIsDestroyedGoesToo) {
  GameObject& can = Make("Can");
  GameObject& pump = Make("Pump");
  Gauge& owner = pump.AddComponent<Gauge>();
  const TweenHandle handle = tweens().Jump(can.transform(), {1, 0, 0}, 0.5f, {.height = 1.0f},
                                           {.onComplete = Count(), .owner = owner});
  Frames(5);
  scene().Destroy(pump);
  Seconds(1.0);
  EXPECT_FALSE(tweens().IsAlive(handle));
  EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, CompletionsCanStartTweensWhileThePoolGrows) {
  // Each of many completions starts a further tween, so the pool grows during its own pass.
  std::vector<GameObject*> cans;
  for (int i = 0; i < 200; ++i) {
    GameObject& can = Make("Can" + std::to_string(i));
    cans.push_back(&can);
    tweens().Move(
        can.transform(), {1, 0, 0}, 0.1f, {.onComplete = [this, &can, i] {
          ++completions;
          tweens().Jump(can.transform(), {2, 0, float(i)}, 0.1f, {.height = 1.0f}, {.onComplete = Count()});
        }});
  }
  Seconds(0.1);
  EXPECT_EQ(completions, 200);
  EXPECT_EQ(tweens().count(), 200u);
  Seconds(0.1);
  EXPECT_EQ(completions, 400);
  for (int i = 0; i < 200; ++i) EXPECT_EQ(cans[i]->transform().position(), Vec3(2, 0, float(i)));
}

TEST_F(TweenTest, KillPauseAndRestartById) {
  GameObject& a = Make("A");
  GameObject& b = Make("B");
  GameObject& c = Make("C");
  tweens().Move(a.transform(), {10, 0, 0}, 1.0f,
                {.ease = Ease::Linear, .id = "Shake", .onComplete = Count()});
  tweens().Move(b.transform(), {10, 0, 0}, 1.0f, {.ease = Ease::Linear, .id = "Shake"});
  tweens().Move(c.transform(), {10, 0, 0}, 1.0f, {.ease = Ease::Linear, .id = "Other"});
  Frames(30);

  EXPECT_EQ(tweens().PauseById("Shake"), 2);
  Frames(15);
  EXPECT_NEAR(a.transform().position().x, 5.0f, 1e-3f);
  EXPECT_NEAR(c.transform().position().x, 7.5f, 1e-3f);

  EXPECT_EQ(tweens().PlayById("Shake"), 2);
  Frames(15);
  EXPECT_NEAR(a.transform().position().x, 7.5f, 1e-3f);

  EXPECT_EQ(tweens().RestartById("Shake"), 2);
  EXPECT_EQ(a.transform().position(), Vec3(0, 0, 0));  // back at the start at once
  EXPECT_EQ(tweens().KillById("Shake"), 2);
  EXPECT_EQ(tweens().KillById("Shake"), 0);
  EXPECT_EQ(tweens().KillById(""), 0);
  Seconds(1.0);
  EXPECT_EQ(a.transform().position(), Vec3(0, 0, 0));
  EXPECT_EQ(c.transform().position(), Vec3(10, 0, 0));
  EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, ARestartedTweenPlaysItsWholeDurationAgain) {
  GameObject& o = Make("O");
  const TweenHandle handle =
      tweens().Move(o.transform(), {10, 0, 0}, 1.0f, {.ease = Ease::Linear, .onComplete = Count()});
  Frames(45);
  EXPECT_TRUE(tweens().Restart(handle));
  Frames(30);
  EXPECT_NEAR(o.transform().position().x, 5.0f, 1e-3f);
  Frames(30);
  EXPECT_EQ(o.transform().position(), Vec3(10, 0, 0));
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, KillingByHandleOrTargetStopsWhereItIs) {
  GameObject& a = Make("A");
  GameObject& b = Make("B");
  const TweenHandle move = tweens().Move(a.transform(), {10, 0, 0}, 1.0f, {.onComplete = Count()});
  tweens().Scale(b.transform(), {3, 3, 3}, 1.0f, {.onComplete = Count()});
  tweens().Rotate(b.transform(), {0, 90, 0}, 1.0f, {.onComplete = Count()});
  Frames(10);
  const Vec3 reached = a.transform().position();
  EXPECT_TRUE(tweens().Kill(move));
  EXPECT_FALSE(tweens().Kill(move));
  EXPECT_EQ(tweens().KillTweensOf(b), 2);
  Seconds(1.0);
  EXPECT_EQ(a.transform().position(), reached);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(tweens().count(), 0u);
}

TEST_F(TweenTest, LoopsRestartOrYoyoAndCompleteAfterTheLast) {
  GameObject& restart = Make("Restart");
  GameObject& yoyo = Make("Yoyo");
  GameObject& endless = Make("Endless");
  tweens().Move(restart.transform(), {10, 0, 0}, 0.5f,
                {.ease = Ease::Linear, .onComplete = Count(), .loops = 3});
  tweens().Move(
      yoyo.transform(), {10, 0, 0}, 0.5f,
      {.ease = Ease::Linear, .onComplete = Count(), .loops = 2, .loopType = platform::LoopType::Yoyo});
  tweens().Move(
      endless.transform(), {10, 0, 0}, 0.5f,
      {.ease = Ease::Linear, .onComplete = Count(), .loops = -1, .loopType = platform::LoopType::Yoyo});
  Frames(45);  // 1.5 plays
  EXPECT_NEAR(restart.transform().position().x, 5.0f, 1e-3f);
  EXPECT_NEAR(yoyo.transform().position().x, 5.0f, 1e-3f);  // half way back
  Frames(15);
  EXPECT_EQ(yoyo.transform().position(), Vec3(0, 0, 0));
  EXPECT_EQ(completions, 1);
  Frames(30);
  EXPECT_EQ(restart.transform().position(), Vec3(10, 0, 0));
  EXPECT_EQ(completions, 2);
  Seconds(10.0);
  EXPECT_EQ(completions, 2);
  EXPECT_EQ(tweens().count(), 1u);  // the endless one
}

TEST_F(TweenTest, ADelayHoldsTheTargetStillThenPlaysTheFullDuration) {
  GameObject& o = Make("O");
  tweens().Move(o.transform(), {10, 0, 0}, 0.5f,
                {.ease = Ease::Linear, .onComplete = Count(), .delay = 0.5f});
  o.transform().SetPosition({0, 7, 0});  // the delay leaves the target alone
  Frames(29);
  EXPECT_EQ(o.transform().position(), Vec3(0, 7, 0));
  Frames(16);
  EXPECT_NEAR(o.transform().position().x, 5.0f, 1e-3f);
  Frames(15);
  EXPECT_EQ(o.transform().position(), Vec3(10, 0, 0));
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, FloatTweensWriteAFieldOrASetterAndGoWithTheirHolder) {
  GameObject& pump = Make("Pump");
  Gauge& gauge = pump.AddComponent<Gauge>();
  gauge.amount = 0.2f;
  tweens().Float(gauge, gauge.amount, 0.9f, 0.5f, {.onComplete = Count()});
  tweens().Float(gauge, 0.0f, 1.0f, 0.5f, [&gauge](float v) { gauge.Show(v); }, {.ease = Ease::Linear});
  Frames(15);
  EXPECT_NEAR(gauge.amount, 0.2f + 0.7f * 0.75f, 1e-4f);
  ASSERT_EQ(gauge.shown.size(), 15u);
  EXPECT_NEAR(gauge.shown.back(), 0.5f, 1e-4f);
  Frames(15);
  EXPECT_EQ(gauge.amount, 0.9f);
  EXPECT_EQ(gauge.shown.back(), 1.0f);
  EXPECT_EQ(completions, 1);

  tweens().Float(gauge, gauge.amount, 0.0f, 0.5f, {.onComplete = Count()});
  Frames(1);
  scene().Destroy(pump);
  Seconds(1.0);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(tweens().count(), 0u);
}

TEST_F(TweenTest, AFailingCompletionIsLoggedOnceWithItsOwnerAndTheRestGoesOn) {
  GameObject& pump = Make("Pump");
  Gauge& owner = pump.AddComponent<Gauge>();
  GameObject& can = Make("Can");
  GameObject& bare = Make("Bare");
  auto fail = [] { throw std::runtime_error("no slot"); };
  tweens().Move(can.transform(), {1, 0, 0}, 0.1f, {.onComplete = fail, .owner = owner});
  tweens().Move(bare.transform(), {1, 0, 0}, 0.1f, {.onComplete = fail});
  tweens().Move(can.transform(), {1, 0, 0}, 0.1f, {.onComplete = Count()});
  Seconds(0.1);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(log().Count("error: Gauge on Pump in tween completion: no slot"), 1u);
  EXPECT_EQ(log().Count("error: tween on Bare in tween completion: no slot"), 1u);
}

TEST_F(TweenTest, StartingForAnOwnerAlreadyGoneIsRefusedAndLogged) {
  GameObject& can = Make("Can");
  GameObject& gone = Make("Gone");
  platform::Ref<platform::Component> owner = &gone.AddComponent<Gauge>();
  scene().Destroy(gone);
  Frames(1);
  const TweenHandle handle = tweens().Move(can.transform(), {1, 0, 0}, 0.1f, {.owner = owner});
  EXPECT_FALSE(tweens().IsAlive(handle));
  EXPECT_EQ(log().Count("error: tween on Can: its owner was destroyed before it started"), 1u);
}

TEST_F(TweenTest, StaleHandlesNeverReachALaterTween) {
  GameObject& o = Make("O");
  const TweenHandle first = tweens().Move(o.transform(), {1, 0, 0}, 0.1f);
  tweens().Kill(first);
  const TweenHandle second = tweens().Move(o.transform(), {2, 0, 0}, 0.1f);  // may reuse the slot
  EXPECT_FALSE(tweens().IsAlive(first));
  EXPECT_FALSE(tweens().Pause(first));
  EXPECT_TRUE(tweens().IsRunning(second));
  EXPECT_FALSE(tweens().IsAlive(TweenHandle{}));
}

}  // namespace
