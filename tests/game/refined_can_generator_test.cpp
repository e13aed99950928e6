// The refiner and its keyboard twin: one refined can per call (or per press of Q), its slide out,
// its jump onto the lowest free output slot, and carriers taking cans at any moment of that.
#include "game/fuel/refined_can_generator.h"

#include <gtest/gtest.h>

#include <vector>

#include "fuel_fixture.h"
#include "game/fuel/can_refiner.h"
#include "platform/input/input.h"

namespace {

using platform::Vec3;

// The outlet differs from the slots on all three axes, so a can left unmoved on one axis is
// noticed. Slot k lies at (-3 + k, 1.13, 6).
constexpr Vec3 kOutlet{1.0f, 0.5f, -2.0f};
constexpr Vec3 kFirstSlot{-3.0f, 1.13f, 6.0f};
constexpr Vec3 kSlotStep{1.0f, 0.0f, 0.0f};
// A quarter turn about Y, so a can still turned like its template cannot pass for an upright one:
// the two rotations have a quaternion dot product of about 0.71, not 1.
constexpr Vec3 kTemplateTurn{0.0f, 90.0f, 0.0f};
// From the call to the landing on a slot: 0.5 s before the jump, 0.4 s of jump.
constexpr double kToSlot = 0.9;

float Distance(const platform::GameObject& can, const Vec3& point) {
  return glm::distance(can.transform().position(), point);
}

class RefinedCanGeneratorTest : public testing_support::FuelFixture {
 protected:
  // A template because the refiner and its twin have these fields in common without one being the
  // other's base. Call it before LoadBuilt, as it adds to the scene still being built.
  template <class Station>
  Station& BuildStation(int slots) {
    // Has to come first: FindTemplate is dereferenced below.
    Template("RefinedCan", kTemplateTurn);
    auto& station = built().CreateObject("Refiner").AddComponent<Station>();
    station.refinedCanPrefab = platform::TemplateRef(*built().FindTemplate("RefinedCan"));
    station.refinedCanPos = &Point("Outlet", kOutlet);
    station.posRefRefined = Slots("Slot", slots, kFirstSlot, kSlotStep);
    return station;
  }
  game::RefinedCanGenerator& BuildRefiner(int slots) {
    auto& refiner = BuildStation<game::RefinedCanGenerator>(slots);
    refiner.throwPos = &Point("Throw", Vec3(0.0f, 2.0f, 0.0f));
    return refiner;
  }

  // A carrier's pick: the last listed can off the list, the count lowered, and a short local
  // jump onto the carrier's stack.
  static constexpr Vec3 kOnStack{0.0f, 1.5f, 0.0f};
  platform::Ref<platform::GameObject> TakeOntoStack(game::RefinedCanGenerator& refiner,
                                                    platform::Transform& carrier) {
    const platform::Ref<platform::GameObject> can =
        Take(refiner.refinedCans, refiner.refinedCans.size() - 1, carrier);
    --refiner.currentRefined;
    scene().tweens().Jump(can->transform(), kOnStack, 0.1f, {.height = 1.0f},
                          {.ease = platform::Ease::Linear, .local = true});
    return can;
  }

  Vec3 Slot(int k) const { return kFirstSlot + kSlotStep * static_cast<float>(k); }

  // Runs `seconds`, checking after every frame that the count stays within the slots.
  template <class Station>
  void RunChecked(const Station& station, double seconds) {
    // Measured on the scene's clock. The small tolerance below keeps rounding in the summed frame
    // times from adding an extra frame.
    const double end = scene().time().time + seconds;
    while (scene().time().time < end - 1e-9) {
      Frames(1);
      // Checked after the frame, not before, which gives the station its turn to correct a count a
      // carrier has just lowered. A failed assertion leaves this helper only; the calling test
      // goes on.
      ASSERT_GE(station.currentRefined, 0) << "at " << scene().time().time;
      ASSERT_LE(station.currentRefined, static_cast<int>(station.posRefRefined.size()))
          << "at " << scene().time().time;
    }
  }
};

TEST_F(RefinedCanGeneratorTest, OneCallMakesOneCanListedAtOnceThatLandsUprightOnTheFirstSlot) {
  auto& refiner = BuildRefiner(6);
  LoadBuilt();
  Frames(1);

  refiner.LoadRefinedCan();
  ASSERT_EQ(refiner.refinedCans.size(), 1u) << "listed from the moment it is made";
  const platform::GameObject& can = *refiner.refinedCans[0];
  EXPECT_NEAR(Distance(can, kOutlet), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::dot(can.transform().rotation(), platform::EulerToQuat(kTemplateTurn)), 1.0f, 1e-5f)
      << "made with the template's rotation";
  EXPECT_EQ(refiner.currentRefined, 0) << "not counted before it is sent to a slot";

  Seconds(kToSlot + 0.05);
  EXPECT_NEAR(Distance(can, Slot(0)), 0.0f, 1e-4f);
  // The absolute value is needed because a quaternion and its negative are the same rotation.
  EXPECT_NEAR(std::abs(glm::dot(can.transform().rotation(), platform::kIdentity)), 1.0f, 1e-5f);
  EXPECT_EQ(refiner.currentRefined, 1);
  EXPECT_FALSE(AnyFailureLogged()) << Lines();
}

TEST_F(RefinedCanGeneratorTest, TheCanSlidesOutAlongWorldZToTheSlotHeightBeforeItJumps) {
  auto& refiner = BuildRefiner(6);
  LoadBuilt();
  Frames(1);
  refiner.LoadRefinedCan();
  const platform::GameObject& can = *refiner.refinedCans[0];
  // With this outlet the slide runs from (1, 0.5, -2) to (1, 1.13, 2.5), about 4.54 units.
  const Vec3 slideEnd{kOutlet.x, 1.13f, kOutlet.z + 4.5f};

  // Just short of the 0.5 s at which the jump starts, so the can is still sliding.
  Seconds(0.45);
  const Vec3 at = can.transform().position();
  const Vec3 along = glm::normalize(slideEnd - kOutlet);
  // Taking away the part of the path that lies along the slide leaves the sideways error, which
  // must be almost zero.
  const Vec3 offLine = (at - kOutlet) - along * glm::dot(at - kOutlet, along);
  EXPECT_LT(glm::length(offLine), 1e-4f) << "on the straight way out";
  EXPECT_GT(glm::dot(at - kOutlet, along), 0.8f * glm::distance(slideEnd, kOutlet)) << "most of the way out";
}

TEST_F(RefinedCanGeneratorTest, FiveCallsMakeFiveCansOnFiveSlotsInOrder) {
  auto& refiner = BuildRefiner(6);
  LoadBuilt();
  Frames(1);
  // Calls 0.1 s apart overlap: the fifth can is made at 0.4 s, before the first one jumps at 0.5
  // s. Each can must therefore keep its own timing and still get the slot of its place in the
  // list.
  for (int i = 0; i < 5; ++i) {
    refiner.LoadRefinedCan();
    Seconds(0.1);
  }
  Seconds(kToSlot);

  ASSERT_EQ(refiner.refinedCans.size(), 5u);
  EXPECT_EQ(refiner.currentRefined, 5);
  for (int k = 0; k < 5; ++k)
    EXPECT_NEAR(Distance(*refiner.refinedCans[k], Slot(k)), 0.0f, 1e-4f) << "can " << k;
  EXPECT_EQ(Live("RefinedCan"), 5);
}

TEST_F(RefinedCanGeneratorTest, AfterACarrierTookEveryCanTheNextCanGoesToTheFirstSlotAgain) {
  auto& refiner = BuildRefiner(6);
  platform::Transform& carrier = Point("Carrier", Vec3(20.0f, 0.0f, 0.0f));
  LoadBuilt();
  Frames(1);
  refiner.LoadRefinedCan();
  refiner.LoadRefinedCan();
  Seconds(kToSlot + 0.1);
  // Counts down so that removing one can does not shift the index of the next.
  for (int i = 1; i >= 0; --i) {
    Take(refiner.refinedCans, static_cast<std::size_t>(i), carrier);
    --refiner.currentRefined;
  }
  refiner.LoadRefinedCan();
  RunChecked(refiner, kToSlot + 0.1);

  ASSERT_EQ(refiner.refinedCans.size(), 1u);
  EXPECT_NEAR(Distance(*refiner.refinedCans[0], Slot(0)), 0.0f, 1e-4f);
  EXPECT_EQ(refiner.currentRefined, 1);
}

// A carrier in the pick-up zone takes a new can while it still slides out. It keeps the can: the
// station's slide stops and its slot jump is skipped, and the count never dips below the slots.
TEST_F(RefinedCanGeneratorTest, ACanTakenDuringItsSlideStaysWithTheCarrier) {
  auto& refiner = BuildRefiner(6);
  platform::Transform& carrier = Point("Carrier", Vec3(20.0f, 0.0f, 0.0f));
  LoadBuilt();
  Frames(1);
  refiner.LoadRefinedCan();
  Seconds(0.2);

  const platform::Ref<platform::GameObject> held = TakeOntoStack(refiner, carrier);
  // Runs to about 1.3 s after the call, well past the 0.9 s at which an untaken can would have
  // landed.
  RunChecked(refiner, kToSlot + 0.2);

  EXPECT_EQ(refiner.currentRefined, 0);
  EXPECT_EQ(held->transform().parent(), &carrier);
  EXPECT_NEAR(glm::distance(held->transform().localPosition(), kOnStack), 0.0f, 1e-5f)
      << "neither the slide nor a slot jump moved it off the stack";

  // A second can shows that the taken one left no claim on slot 0 behind.
  refiner.LoadRefinedCan();
  Seconds(kToSlot + 0.05);
  EXPECT_NEAR(Distance(*refiner.refinedCans[0], Slot(0)), 0.0f, 1e-4f) << "slot 0 was never taken by it";
}

TEST_F(RefinedCanGeneratorTest, ACanTakenDuringItsSlotJumpStaysWithTheCarrierAndFreesTheSlot) {
  auto& refiner = BuildRefiner(6);
  platform::Transform& carrier = Point("Carrier", Vec3(20.0f, 0.0f, 0.0f));
  LoadBuilt();
  Frames(1);
  refiner.LoadRefinedCan();
  // Between the jump's start at 0.5 s and its landing at 0.9 s. The can is already counted here,
  // so the carrier's decrement takes the count from 1 to 0 and needs no correction.
  Seconds(0.7);  // on its way to slot 0

  const platform::Ref<platform::GameObject> held = TakeOntoStack(refiner, carrier);
  RunChecked(refiner, 0.5);

  EXPECT_NEAR(glm::distance(held->transform().localPosition(), kOnStack), 0.0f, 1e-5f);
  EXPECT_EQ(refiner.currentRefined, 0);
}

// More refined cans than slots: the extra ones wait where they slid to, still free to take, and
// move onto the first slot that frees.
TEST_F(RefinedCanGeneratorTest, CansBeyondTheSlotsWaitAndTakeTheFirstSlotThatFrees) {
  auto& refiner = BuildRefiner(2);
  platform::Transform& carrier = Point("Carrier", Vec3(20.0f, 0.0f, 0.0f));
  LoadBuilt();
  Frames(1);
  for (int i = 0; i < 4; ++i) refiner.LoadRefinedCan();
  RunChecked(refiner, kToSlot + 0.3);

  ASSERT_EQ(refiner.refinedCans.size(), 4u);
  EXPECT_EQ(refiner.currentRefined, 2);
  // Held by reference because its index drops from 2 to 1 when the first can is taken.
  const platform::Ref<platform::GameObject> third = refiner.refinedCans[2];
  EXPECT_GT(Distance(*third, Slot(0)), 0.5f);
  EXPECT_GT(Distance(*third, Slot(1)), 0.5f);
  EXPECT_FALSE(AnyFailureLogged()) << "nothing reads past the slots\n" << Lines();

  Take(refiner.refinedCans, 0, carrier);  // the can on slot 0 goes first, as two carriers can make happen
  --refiner.currentRefined;
  // The waiting can has finished its slide, so 0.5 s covers its 0.4 s jump. The count goes 2, 1
  // and back to 2.
  RunChecked(refiner, 0.5);

  EXPECT_NEAR(Distance(*third, Slot(0)), 0.0f, 1e-4f) << "the oldest waiting can takes the freed slot";
  EXPECT_EQ(refiner.currentRefined, 2);
  EXPECT_EQ(refiner.refinedCans.size(), 3u);
}

TEST_F(RefinedCanGeneratorTest, TakingTheWaitingCansFirstLeavesTheSlottedOnesWhereTheyAre) {
  auto& refiner = BuildRefiner(2);
  platform::Transform& carrier = Point("Carrier", Vec3(20.0f, 0.0f, 0.0f));
  LoadBuilt();
  Frames(1);
  for (int i = 0; i < 3; ++i) refiner.LoadRefinedCan();
  RunChecked(refiner, kToSlot + 0.1);

  for (int i = 2; i >= 0; --i) {  // a carrier sweeps from the last can down
    Take(refiner.refinedCans, static_cast<std::size_t>(i), carrier);
    // The first can taken was only waiting, yet the count drops from 2 to 1 while both slots are
    // still full. Three decrements from 2 would end at -1, so the final 0 shows that the station
    // restored the count in between.
    --refiner.currentRefined;
    RunChecked(refiner, 0.1);
  }
  EXPECT_EQ(refiner.currentRefined, 0);
  EXPECT_TRUE(refiner.refinedCans.empty());
  EXPECT_EQ(Live("RefinedCan"), 0) << "all three are on the carrier";
}

TEST_F(RefinedCanGeneratorTest, AStationWithoutSlotsKeepsItsCansWaitingAndFailsNothing) {
  auto& refiner = BuildRefiner(0);
  LoadBuilt();
  Frames(1);
  refiner.LoadRefinedCan();
  // With no slots both bounds in RunChecked are 0, so the count may not move at all.
  RunChecked(refiner, 1.5);
  EXPECT_EQ(refiner.refinedCans.size(), 1u);
  EXPECT_EQ(refiner.currentRefined, 0);
  EXPECT_FALSE(AnyFailureLogged()) << Lines();
}

TEST_F(RefinedCanGeneratorTest, ADestroyedCanFreesItsSlot) {
  auto& refiner = BuildRefiner(1);
  LoadBuilt();
  Frames(1);
  refiner.LoadRefinedCan();
  refiner.LoadRefinedCan();
  RunChecked(refiner, kToSlot + 0.1);
  ASSERT_EQ(refiner.currentRefined, 1);

  // Unlike a carrier's pick, this neither shortens the list nor lowers the count, so the station
  // has to notice the loss itself. The second can is still read at index 1 afterwards.
  scene().Destroy(*refiner.refinedCans[0]);
  RunChecked(refiner, 0.6);
  EXPECT_NEAR(Distance(*refiner.refinedCans[1], Slot(0)), 0.0f, 1e-4f);
  EXPECT_EQ(refiner.currentRefined, 1);
}

class CanRefinerTest : public RefinedCanGeneratorTest {};

TEST_F(CanRefinerTest, EachPressOfQMakesOneCanThatSlidesToTheFixedPointAndThenToItsSlot) {
  auto& twin = BuildStation<game::CanRefiner>(3);
  LoadBuilt();
  EXPECT_EQ(game::CanRefiner::instance.Get(), &twin);

  platform::InputFrame press;
  // A press fills both key lists for one frame; the frames after it keep Q in keysHeld only, which
  // must not make another can.
  press.keysDown = {platform::Key::Q};
  press.keysHeld = {platform::Key::Q};
  platform::InputFrame held;
  held.keysHeld = {platform::Key::Q};
  Frames(1, press);
  Frames(10, held);
  ASSERT_EQ(twin.refinedCans.size(), 1u) << "one can per press, not per frame held";

  const platform::GameObject& can = *twin.refinedCans[0];
  Seconds(0.3);
  // The twin's slide ends at a constant of its class, whereas the refiner's end point follows from
  // its outlet and slot height.
  const Vec3 fixedPoint = game::CanRefiner::kSlideTarget;
  const Vec3 along = glm::normalize(fixedPoint - kOutlet);
  const Vec3 at = can.transform().position() - kOutlet;
  EXPECT_LT(glm::length(at - along * glm::dot(at, along)), 1e-4f) << "heading for the fixed point";

  Frames(1, press);
  Seconds(kToSlot + 0.1);
  ASSERT_EQ(twin.refinedCans.size(), 2u);
  EXPECT_NEAR(Distance(*twin.refinedCans[0], Slot(0)), 0.0f, 1e-4f);
  EXPECT_NEAR(Distance(*twin.refinedCans[1], Slot(1)), 0.0f, 1e-4f);
  EXPECT_EQ(twin.currentRefined, 2);
}

TEST_F(CanRefinerTest, CarriersLookingForARefinerNeverFindTheTwin) {
  auto& twin = BuildStation<game::CanRefiner>(3);
  platform::GameObject& zone = built().CreateObject("PickZone", &twin.gameObject());
  zone.tag = "PickCansRefiner";
  LoadBuilt();
  // The search climbs from the zone to the twin itself, so a null result means that CanRefiner
  // does not count as a RefinedCanGenerator.
  EXPECT_EQ(zone.GetComponentInParent<game::RefinedCanGenerator>(), nullptr);
}

}  // namespace
