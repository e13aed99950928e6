#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "support/host_fixture.h"
#include "support/recorder.h"

namespace {

using platform::GameObject;
using testing::ElementsAre;
using testing_support::Recorder;

class LifecycleTest : public testing_support::HostFixture {
 protected:
  Recorder& Add(GameObject& o) { return o.AddComponent<Recorder>(calls); }
  std::vector<std::string> calls;
};

TEST_F(LifecycleTest, AtLoadEveryCreationPrecedesEveryEnableAndEveryStartPrecedesTheFirstStep) {
  auto next = host().NewScene();
  Add(next->CreateObject("A"));
  Add(next->CreateObject("B"));
  GameObject& off = next->CreateObject("Off");
  off.SetActive(false);
  Add(off);
  host().LoadScene(std::move(next));
  host().RunFrame(0.02f);
  EXPECT_THAT(calls, ElementsAre("A.Awake", "B.Awake", "A.OnEnable", "B.OnEnable", "A.Start", "B.Start",
                                 "A.FixedUpdate", "B.FixedUpdate", "A.Update", "B.Update", "A.LateUpdate",
                                 "B.LateUpdate"));
}

TEST_F(LifecycleTest, ActivatingLaterRunsCreationAndEnableInsideTheCallAndStartBeforeTheNextStep) {
  GameObject& o = scene().CreateObject("Late");
  o.SetActive(false);
  Add(o);
  Frames(2);
  EXPECT_TRUE(calls.empty());
  o.SetActive(true);
  EXPECT_THAT(calls, ElementsAre("Late.Awake", "Late.OnEnable"));
  o.SetActive(false);
  o.SetActive(true);
  EXPECT_THAT(calls, ElementsAre("Late.Awake", "Late.OnEnable", "Late.OnDisable", "Late.OnEnable"))
      << "creation runs the first time only";
  calls.clear();
  host().RunFrame(0.001f);  // too short for a physics step
  EXPECT_THAT(calls, ElementsAre("Late.Start", "Late.Update", "Late.LateUpdate"));
}

TEST_F(LifecycleTest, DeactivatingAParentStopsTheChildsCalls) {
  GameObject& parent = scene().CreateObject("P");
  GameObject& child = scene().CreateObject("C", &parent);
  Add(child);
  Frames(1);
  parent.SetActive(false);
  calls.clear();
  Frames(3);
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(child.activeInHierarchy());
}

TEST_F(LifecycleTest, DestroyGoesAtTheEndOfTheFrameWithItsChildren) {
  GameObject& parent = scene().CreateObject("P");
  GameObject& child = scene().CreateObject("C", &parent);
  Add(parent);
  Add(child);
  Frames(1);
  calls.clear();
  scene().Destroy(parent);
  host().RunFrame(0.001f);
  EXPECT_THAT(calls, ElementsAre("P.Update", "C.Update", "P.LateUpdate", "C.LateUpdate", "P.OnDisable",
                                 "P.OnDestroy", "C.OnDisable", "C.OnDestroy"))
      << "a marked object finishes its frame, then both go at step 7";
  EXPECT_EQ(scene().Find("P"), nullptr);
}

TEST_F(LifecycleTest, DestroyAfterADelay) {
  platform::Ref<GameObject> o = scene().CreateObject("Gravel");
  scene().Destroy(*o, 0.5f);
  Seconds(0.49);
  EXPECT_TRUE(o);
  Seconds(0.05);
  EXPECT_FALSE(o);
}

struct Thrower : platform::Behaviour<Thrower> {
  static constexpr std::string_view kTypeName = "Thrower";
  int before = 0, after = 0;
  void Update() override {
    ++before;
    platform::Ref<GameObject> none;
    none->name = "x";  // a missing reference ends the step here
    ++after;
  }
};

TEST_F(LifecycleTest, AFailingStepEndsThereIsLoggedOnceAndOthersGoOn) {
  Thrower& thrower = scene().CreateObject("Broken").AddComponent<Thrower>();
  Add(scene().CreateObject("Fine"));
  Frames(3);
  EXPECT_EQ(thrower.before, 3);
  EXPECT_EQ(thrower.after, 0);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Fine.Update"), 3);
  ASSERT_EQ(log().lines().size(), 1u);
  EXPECT_EQ(
      log().lines()[0],
      "error: Thrower on Broken in Update: missing reference: the GameObject was destroyed or never set");
}

TEST_F(LifecycleTest, FixedStepsFollowTheAccumulatorAndCatchUpIsCapped) {
  Add(scene().CreateObject("A"));
  Frames(1);
  calls.clear();
  Frames(60);  // one second at 60 Hz: 50 physics steps of 0.02 s
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "A.FixedUpdate"), 50);
  calls.clear();
  host().RunFrame(5.0f);  // a stalled frame
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "A.FixedUpdate"), 13) << "0.25 s of steps at most";
}

// Steps a class leaves out are skipped; one declared by a base between it and Component counts.
class Counting : public platform::Behaviour<Counting> {
 public:
  static constexpr std::string_view kTypeName = "Counting";
  std::vector<std::string>* calls = nullptr;
  void LateUpdate() override { calls->push_back("LateUpdate"); }
};

class CountingMore : public platform::Behaviour<CountingMore, Counting> {
 public:
  static constexpr std::string_view kTypeName = "CountingMore";
  void FixedUpdate() override { calls->push_back("FixedUpdate"); }
};

TEST_F(LifecycleTest, OnlyTheStepsAClassOverridesAreTaken) {
  EXPECT_EQ(Recorder(calls).OverriddenSteps(), platform::kEveryFrameStep & ~platform::kReadInputStep);
  EXPECT_EQ(Counting().OverriddenSteps(), platform::kLateUpdateStep);
  EXPECT_EQ(CountingMore().OverriddenSteps(), platform::kFixedUpdateStep | platform::kLateUpdateStep);
  GameObject& o = scene().CreateObject("Steps");
  o.AddComponent<CountingMore>().calls = &calls;
  host().RunFrame(0.02f);
  EXPECT_THAT(calls, ElementsAre("FixedUpdate", "LateUpdate"));
}

// Each step visits a list of the components that take it: one added later joins it, one
// destroyed leaves it, and one kept across scenes moves to the next scene's.
TEST_F(LifecycleTest, TheStepListsFollowAddingDestroyingAndKeepingComponents) {
  GameObject& early = scene().CreateObject("Early");
  early.AddComponent<Counting>().calls = &calls;
  GameObject& kept = scene().CreateObject("Kept");
  Add(kept);
  kept.KeepAcrossScenes();
  Frames(1);
  calls.clear();
  GameObject& late = scene().CreateObject("Late");
  late.AddComponent<CountingMore>().calls = &calls;
  scene().Destroy(early);
  host().RunFrame(0.02f);
  EXPECT_THAT(calls, ElementsAre("Kept.FixedUpdate", "FixedUpdate", "Kept.Update", "LateUpdate",
                                 "Kept.LateUpdate", "LateUpdate"))
      << "the marked one finishes its frame; the late one takes its steps after the earlier ones";
  calls.clear();
  host().RunFrame(0.02f);
  EXPECT_THAT(calls,
              ElementsAre("Kept.FixedUpdate", "FixedUpdate", "Kept.Update", "Kept.LateUpdate", "LateUpdate"));
  calls.clear();
  host().LoadScene(host().NewScene());
  host().RunFrame(0.02f);
  EXPECT_THAT(calls, ElementsAre("Kept.FixedUpdate", "Kept.Update", "Kept.LateUpdate"));
}

// Notes its frame steps; in its first one it may switch a component on or off.
class Switcher : public platform::Behaviour<Switcher> {
 public:
  static constexpr std::string_view kTypeName = "Switcher";
  void Update() override {
    calls->push_back(gameObject().name);
    if (!target) return;
    target->SetEnabled(switchOn);
    target = nullptr;
  }
  std::vector<std::string>* calls = nullptr;
  Switcher* target = nullptr;
  bool switchOn = false;
};

// A component switched on or off in the middle of a frame step is seen at its turn in creation
// order: before its turn it takes the step, after it waits for the next frame.
TEST_F(LifecycleTest, SwitchingOnOrOffDuringAStepCountsAtTheComponentsTurn) {
  struct Case {
    const char* name;
    int actor;
    int target;
    bool targetWasOff;
    bool switchOn;
    std::vector<std::string> thisFrame;
    std::vector<std::string> nextFrame;
  };
  const Case cases[] = {
      {"an earlier one switches a later one off", 0, 1, false, false, {"A", "C"}, {"A", "C"}},
      {"a later one switches an earlier one off", 2, 0, false, false, {"A", "B", "C"}, {"B", "C"}},
      {"one switches itself off", 1, 1, false, false, {"A", "B", "C"}, {"A", "C"}},
      // Switched on again, each takes its old place: B between A and C, A first.
      {"an earlier one switches a later one on", 0, 1, true, true, {"A", "B", "C"}, {"A", "B", "C"}},
      {"a later one switches an earlier one on", 2, 0, true, true, {"B", "C"}, {"A", "B", "C"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host().LoadScene(host().NewScene());
    std::vector<Switcher*> switchers;
    for (const char* name : {"A", "B", "C"}) {
      switchers.push_back(&scene().CreateObject(name).AddComponent<Switcher>());
      switchers.back()->calls = &calls;
    }
    Frames(1);
    if (c.targetWasOff) switchers[c.target]->SetEnabled(false);
    switchers[c.actor]->target = switchers[c.target];
    switchers[c.actor]->switchOn = c.switchOn;
    calls.clear();
    Frames(1);
    EXPECT_EQ(calls, c.thisFrame);
    calls.clear();
    Frames(1);
    EXPECT_EQ(calls, c.nextFrame);
  }
}

TEST_F(LifecycleTest, ComponentLookUpOnTheObjectOrItsNearestParent) {
  GameObject& root = scene().CreateObject("Root");
  GameObject& mid = scene().CreateObject("Mid", &root);
  GameObject& leaf = scene().CreateObject("Leaf", &mid);
  Recorder& atRoot = Add(root);
  EXPECT_EQ(leaf.GetComponentInParent<Recorder>(), &atRoot);
  Recorder& atMid = Add(mid);
  EXPECT_EQ(leaf.GetComponentInParent<Recorder>(), &atMid);
  EXPECT_EQ(leaf.GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(root.GetComponentInChildren<Recorder>(), &atRoot);
  EXPECT_EQ(scene().Find("Root/Mid/Leaf"), &leaf);
  EXPECT_EQ(leaf.Path(), "Root/Mid/Leaf");
}

}  // namespace
