#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/routines/routine.h"
#include "support/host_fixture.h"

namespace {

using platform::GameObject;
using platform::NextFrame;
using platform::Routine;
using platform::WaitSeconds;

// Counts how often its destructor runs, to see that a cancelled frame releases its locals.
struct Guard {
  int* released;
  ~Guard() { ++*released; }
};

struct Worker : platform::Behaviour<Worker> {
  static constexpr std::string_view kTypeName = "Worker";
  std::vector<std::pair<int, std::uint64_t>> steps;  // (step, frame)
  int ownReleased = 0;
  int* released = &ownReleased;

  void Note(int step) { steps.emplace_back(step, time().frameCount); }

  Routine Waits(float seconds, int count) {
    Guard guard{released};
    for (int i = 0; i < count; ++i) {
      Note(i);
      co_await WaitSeconds(seconds);
    }
    Note(count);
  }
  // Deactivates `target` a frame after it starts, then waits once more.
  Routine Deactivates(GameObject& target) {
    Guard guard{released};
    Note(0);
    co_await NextFrame();
    target.SetActive(false);
    Note(1);
    co_await NextFrame();
    Note(2);
  }
  // Starts a zero-wait routine on `other` from inside the frame pass, then waits a frame itself.
  Routine StartsAnother(Worker& other) {
    co_await NextFrame();
    Note(0);
    other.StartRoutine(other.Waits(0.0f, 2));
    co_await NextFrame();
    Note(1);
  }
  Routine Fails() {
    Note(0);
    co_await NextFrame();
    throw std::runtime_error("boom");
  }
  void Operation() { Note(100); }
  template <class V>
  static void Operations(V& v) {
    v("Operation", &Worker::Operation);
  }
};

struct Starter : platform::Behaviour<Starter> {
  static constexpr std::string_view kTypeName = "Starter";
  Worker* worker = nullptr;
  bool done = false;
  void Update() override {
    if (done) return;
    done = true;
    worker->StartRoutine(worker->Waits(0.0f, 1));
  }
};

class RoutineTest : public testing_support::HostFixture {
 protected:
  Worker& worker = scene().CreateObject("W").AddComponent<Worker>();
  RoutineTest() { Frames(1); }  // frame 1: started
};

TEST_F(RoutineTest, FirstStepRunsInsideTheStartingCall) {
  worker.StartRoutine(worker.Waits(1.0f, 1));
  EXPECT_THAT(worker.steps, testing::ElementsAre(std::pair(0, 1u)));
}

TEST_F(RoutineTest, WaitsResumeAtTheFirstFrameWhoseTimeHasPassedNeverInTheSuspendingFrame) {
  struct Case {
    float wait;
    std::uint64_t resumeFrame;
  };
  // Started in frame 1 at t = 1/60; frames are 1/60 s long.
  for (const Case& c :
       {Case{0.0f, 2}, Case{0.001f, 2}, Case{1.0f / 60.0f, 2}, Case{0.02f, 3}, Case{0.6f, 37}}) {
    worker.steps.clear();
    worker.StartRoutine(worker.Waits(c.wait, 1));
    const std::uint64_t started = scene().time().frameCount;
    Frames(40);
    ASSERT_EQ(worker.steps.size(), 2u) << "wait " << c.wait;
    EXPECT_EQ(worker.steps[1].second - started, c.resumeFrame - 1) << "wait " << c.wait;
  }
}

TEST_F(RoutineTest, ARoutineStartedInAFrameStepWithAZeroWaitResumesNextFrame) {
  scene().CreateObject("S").AddComponent<Starter>().worker = &worker;
  Frames(1);
  ASSERT_EQ(worker.steps.size(), 1u);
  Frames(1);
  ASSERT_EQ(worker.steps.size(), 2u);
  EXPECT_EQ(worker.steps[1].second, worker.steps[0].second + 1);
}

TEST_F(RoutineTest, DestroyOrDeactivateEndsTheRoutineAndReleasesItsLocals) {
  for (bool destroy : {false, true}) {
    int released = 0;
    GameObject& o = scene().CreateObject("Owner");
    Worker& w = o.AddComponent<Worker>();
    w.released = &released;
    Frames(1);
    w.StartRoutine(w.Waits(0.1f, 10));
    Frames(7);  // one resume
    const std::size_t stepsBefore = w.steps.size();
    EXPECT_EQ(stepsBefore, 2u);
    if (destroy) {
      scene().Destroy(o);
      Frames(1);
      EXPECT_EQ(released, 1);
      EXPECT_EQ(scene().routines().runningCount(), 0u);
    } else {
      o.SetActive(false);
      EXPECT_EQ(released, 1);
      o.SetActive(true);
      Frames(30);
      EXPECT_EQ(w.steps.size(), stepsBefore) << "a deactivated routine never comes back";
      scene().Destroy(o);
      Frames(1);
    }
  }
}

TEST_F(RoutineTest, ManyWaitLengthsWakeInOrderOfDueTimeEachAtItsFirstFrame) {
  // More distinct lengths than the scheduler keeps queues for, each used twice, started shuffled.
  std::vector<float> waits;
  for (int i = 1; i <= 40; ++i)
    waits.insert(waits.end(), 2, static_cast<float>((i * 37) % 41) * 0.013f + 0.01f);
  std::vector<std::pair<float, std::uint64_t>> woke;  // (wait, frame)
  const std::uint64_t startFrame = scene().time().frameCount;
  auto sleep = [&](float wait) -> Routine {
    co_await WaitSeconds(wait);
    woke.emplace_back(wait, scene().time().frameCount);
  };
  for (float wait : waits) worker.StartRoutine(sleep(wait));
  Seconds(1.0);
  ASSERT_EQ(woke.size(), waits.size());
  for (std::size_t i = 0; i < woke.size(); ++i) {
    if (i > 0) {
      EXPECT_LE(woke[i - 1].first, woke[i].first) << "in order of due time";
    }
    const double wait = woke[i].first;
    const auto frames = static_cast<std::uint64_t>(std::ceil(wait / kDt - 1e-6));
    EXPECT_EQ(woke[i].second, startFrame + std::max<std::uint64_t>(frames, 1)) << "wait " << wait;
  }
}

TEST_F(RoutineTest, ARoutineThatStopsItselfOrADuePeerEndsAtItsNextSuspension) {
  struct Case {
    bool itself;
    std::size_t stopperSteps;  // the rest of the stopping step runs, nothing after its wait
    std::size_t peerSteps;     // the peer is due in the same pass, after the stopper
  };
  for (const Case& c : {Case{true, 2, 4}, Case{false, 3, 1}}) {
    int stopperReleased = 0;
    int peerReleased = 0;
    GameObject& stopperObject = scene().CreateObject("Stopper");
    GameObject& peerObject = scene().CreateObject("Peer");
    Worker& stopper = stopperObject.AddComponent<Worker>();
    Worker& peer = peerObject.AddComponent<Worker>();
    stopper.released = &stopperReleased;
    peer.released = &peerReleased;
    Frames(1);
    stopper.StartRoutine(stopper.Deactivates(c.itself ? stopperObject : peerObject));
    peer.StartRoutine(peer.Waits(0.0f, 5));
    Frames(3);
    EXPECT_EQ(stopper.steps.size(), c.stopperSteps) << "itself " << c.itself;
    EXPECT_EQ(peer.steps.size(), c.peerSteps) << "itself " << c.itself;
    EXPECT_EQ(stopperReleased, 1) << "itself " << c.itself;
    EXPECT_EQ(peerReleased, c.itself ? 0 : 1) << "itself " << c.itself;
    stopperObject.SetActive(false);
    peerObject.SetActive(false);
    EXPECT_EQ(peerReleased, 1);
    EXPECT_EQ(scene().routines().runningCount(), 0u);
  }
}

TEST_F(RoutineTest, AZeroWaitStartedInTheFramePassResumesNextFrame) {
  Worker& other = scene().CreateObject("Other").AddComponent<Worker>();
  Frames(1);
  worker.StartRoutine(worker.StartsAnother(other));
  Frames(10);
  ASSERT_EQ(worker.steps.size(), 2u);
  const std::uint64_t started = worker.steps[0].second;
  EXPECT_EQ(worker.steps[1].second, started + 1);
  EXPECT_THAT(other.steps, testing::ElementsAre(std::pair(0, started), std::pair(1, started + 1),
                                                std::pair(2, started + 2)));
}

TEST_F(RoutineTest, StoppingManyQueuedRoutinesLeavesTheOthersOnTime) {
  // More lengths than the scheduler keeps queues for, so some share its overflow heap, and more
  // routines of one length than a queue first holds. Each length lies half a frame past a whole
  // number of frames, so its routines step every `gap` frames.
  constexpr int kLengths = 40;
  constexpr int kCopies = 20;
  struct Owner {
    GameObject* object;
    Worker* worker;
    std::uint64_t gap;
    int released = 0;
    std::size_t stepsWhenStopped = 0;
  };
  std::vector<Owner> owners;
  for (int i = 0; i < kLengths; ++i) {
    GameObject& object = scene().CreateObject("Owner");
    owners.push_back({&object, &object.AddComponent<Worker>(), static_cast<std::uint64_t>(i % 5 + 1)});
  }
  Frames(1);
  for (int i = 0; i < kLengths; ++i) {
    Owner& owner = owners[i];
    owner.worker->released = &owner.released;
    const float wait = (static_cast<float>(owner.gap) - 0.5f + static_cast<float>(i) * 0.01f) * kDt;
    for (int copy = 0; copy < kCopies; ++copy) owner.worker->StartRoutine(owner.worker->Waits(wait, 1000));
  }
  constexpr std::uint64_t kFrames = 43;
  Frames(13);
  for (int i = 1; i < kLengths; i += 2) {
    owners[i].stepsWhenStopped = owners[i].worker->steps.size();
    owners[i].object->SetActive(false);
  }
  Frames(kFrames - 13);
  for (int i = 0; i < kLengths; ++i) {
    const Owner& owner = owners[i];
    const std::vector<std::pair<int, std::uint64_t>>& steps = owner.worker->steps;
    if (i % 2 == 1) {
      EXPECT_EQ(owner.released, kCopies) << "owner " << i;
      EXPECT_EQ(steps.size(), owner.stepsWhenStopped) << "owner " << i;
      continue;
    }
    EXPECT_EQ(owner.released, 0) << "owner " << i;
    // Every copy steps in each of the frames start, start + gap, start + 2 gap, ...
    ASSERT_EQ(steps.size(), (1 + kFrames / owner.gap) * kCopies) << "owner " << i;
    for (std::size_t k = 0; k < steps.size(); ++k)
      ASSERT_EQ(steps[k].second, steps[0].second + k / kCopies * owner.gap) << "owner " << i << " step " << k;
  }
  EXPECT_EQ(scene().routines().runningCount(), std::size_t{kLengths / 2 * kCopies});
  // The counters live in this test, so the rest stop here too.
  for (int i = 0; i < kLengths; i += 2) {
    owners[i].object->SetActive(false);
    EXPECT_EQ(owners[i].released, kCopies) << "owner " << i;
  }
}

TEST_F(RoutineTest, SeveralRoutinesRunSideBySide) {
  worker.StartRoutine(worker.Waits(0.1f, 3));
  worker.StartRoutine(worker.Waits(0.1f, 3));
  EXPECT_EQ(scene().routines().runningCount(), 2u);
  Seconds(1.0);
  EXPECT_EQ(worker.steps.size(), 8u);
  EXPECT_EQ(scene().routines().runningCount(), 0u);
}

TEST_F(RoutineTest, AFailingRoutineIsLoggedAndEnds) {
  worker.StartRoutine(worker.Fails());
  Frames(2);
  EXPECT_EQ(scene().routines().runningCount(), 0u);
  EXPECT_THAT(log().lines(), testing::ElementsAre("error: Worker on W in routine: boom"));
}

TEST_F(RoutineTest, ARoutineOnAnInactiveObjectIsRefusedAndLogged) {
  worker.gameObject().SetActive(false);
  worker.StartRoutine(worker.Waits(0.0f, 1));
  EXPECT_TRUE(worker.steps.empty());
  EXPECT_THAT(log().lines(),
              testing::ElementsAre("error: Worker on W: a routine cannot start on an inactive object"));
}

TEST_F(RoutineTest, DelayedCallsByNameRunWhenDueAndOnlyOnLiveObjects) {
  worker.Invoke("Operation", 0.5f);
  Seconds(0.45);
  EXPECT_TRUE(worker.steps.empty());
  Seconds(0.1);
  ASSERT_EQ(worker.steps.size(), 1u);

  worker.Invoke("Operation", 0.1f);
  worker.gameObject().SetActive(false);
  Seconds(0.5);
  worker.gameObject().SetActive(true);
  EXPECT_EQ(worker.steps.size(), 1u) << "skipped while inactive";

  worker.Invoke("NoSuchOperation", 0.1f);
  EXPECT_THAT(log().lines(),
              testing::ElementsAre("error: Worker on W: no operation named \"NoSuchOperation\" to invoke"));
}

}  // namespace
