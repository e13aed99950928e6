// The oil pump: when it starts, how fast it fills, where it stops, its labels, and restarts.
#include "game/fuel/oil_generator.h"

#include <gtest/gtest.h>

#include <vector>

#include "fuel_fixture.h"

namespace {

using platform::Vec3;

// Tests call AddPlayer and BuildPump first and LoadBuilt last. Fields set on the pump before
// LoadBuilt are its starting state; the same fields set afterwards act on a running pump.
class OilGeneratorTest : public testing_support::FuelFixture {
 protected:
  static constexpr Vec3 kOutlet{0.0f, 1.0f, 0.0f};
  static constexpr Vec3 kFirstSlot{2.0f, 0.0f, 0.0f};
  static constexpr Vec3 kSlotStep{0.0f, 0.0f, 1.0f};

  // A pump with `slots` slots, not yet loaded.
  game::OilGenerator& BuildPump(int slots) {
    // The template must exist before FindTemplate is dereferenced below.
    Template("NormalCan");
    platform::GameObject& zone = built().CreateObject("Pump");
    zone.tag = "PickNormalCans";
    auto& pump = zone.AddComponent<game::OilGenerator>();
    pump.normalCanPrefab = platform::TemplateRef(*built().FindTemplate("NormalCan"));
    pump.normalCanPos = &Point("Outlet", kOutlet);
    pump.posRefNormal = Slots("Slot", slots, kFirstSlot, kSlotStep);
    pump.currentText = &Label("Current");
    pump.totalText = &Label("Total");
    return pump;
  }

  // Game time of every frame at which the count of made cans rose, up to `seconds`.
  std::vector<double> CountRises(const game::OilGenerator& pump, double seconds) {
    // `seconds` is a point on the scene clock, not a duration, so a call made after that time
    // returns at once with no rises. The inner loop records one entry per can, so two cans in one
    // frame give two equal times. `seen` does not follow the count down: after a can is taken, the
    // refill up to the old peak is not recorded.
    std::vector<double> rises;
    int seen = pump.currentNormal;
    while (scene().time().time < seconds) {
      Frames(1);
      for (; seen < pump.currentNormal; ++seen) rises.push_back(scene().time().time);
    }
    return rises;
  }
};

TEST_F(OilGeneratorTest, StartsTwoSecondsInAndMakesOneCanEveryPointSixUpToThePlayersCarryLimit) {
  AddPlayer(5);
  auto& pump = BuildPump(10);
  LoadBuilt();

  const std::vector<double> rises = CountRises(pump, 8.0);

  // Ten slots are on offer, so the five comes from the player's limit. The last can is due at
  // about 2.0 + 4 * 0.6 = 4.4 seconds, well inside the 8 that are watched.
  ASSERT_EQ(rises.size(), 5u) << "a full pump holds one full load of the player";
  EXPECT_GE(rises[0], 2.0);
  EXPECT_LT(rises[0], 2.0 + 2 * kDt);
  for (std::size_t i = 1; i < rises.size(); ++i) {
    // A wait ends on the first frame at or after 0.6 seconds, so a gap may run over by up to one
    // frame but may not fall short. The 1e-6 absorbs rounding of the clock.
    EXPECT_GE(rises[i] - rises[i - 1], 0.6 - 1e-6) << "can " << i;
    EXPECT_LT(rises[i] - rises[i - 1], 0.6 + kDt + 1e-6) << "can " << i;
  }
  EXPECT_EQ(pump.currentText->text, "5");
  EXPECT_EQ(pump.totalText->text, "/5");
  EXPECT_FALSE(pump.canLoad) << "a full pump waits for a carrier";
  EXPECT_EQ(Live("NormalCan"), 5);
  ASSERT_EQ(pump.normalCans.size(), 5u);
  for (std::size_t k = 0; k < pump.normalCans.size(); ++k)
    EXPECT_NEAR(glm::distance(pump.normalCans[k]->transform().position(), pump.posRefNormal[k]->position()),
                0.0f, 1e-4f)
        << "can " << k << " rests on slot " << k;
  EXPECT_FALSE(AnyFailureLogged()) << Lines();
}

TEST_F(OilGeneratorTest, LabelsShowTheStartCountAndTheLimitAtOnceAndEachCanAsItIsMade) {
  AddPlayer(4);
  auto& pump = BuildPump(10);
  LoadBuilt();
  Frames(1);
  EXPECT_EQ(pump.totalText->text, "/4");
  EXPECT_EQ(pump.currentText->text, "0");

  while (pump.currentNormal == 0) Frames(1);
  EXPECT_EQ(pump.currentText->text, "1");
  Frames(2);
  EXPECT_NE(pump.currentText->transform().localScale(), Vec3(1.0f)) << "the label punches at each can";
  Seconds(0.2);
  EXPECT_EQ(pump.currentText->transform().localScale(), Vec3(1.0f)) << "and settles back";
}

TEST_F(OilGeneratorTest, ACanCountsAtOnceButJoinsTheListOnlyWhenItLandsOnItsSlot) {
  AddPlayer(3);
  auto& pump = BuildPump(10);
  LoadBuilt();
  // This passes the two-second start delay; the loop after it then stops in the very frame that
  // makes the first can, before it can land.
  CountRises(pump, 2.0 + kDt / 2);
  while (pump.currentNormal == 0) Frames(1);

  EXPECT_EQ(pump.currentNormal, 1);
  EXPECT_TRUE(pump.normalCans.empty()) << "still in the air";
  // Long enough for the can to land, but shorter than the 0.6 seconds to the next one, so exactly
  // one can is listed.
  Seconds(0.25);
  ASSERT_EQ(pump.normalCans.size(), 1u);
  EXPECT_NEAR(glm::distance(pump.normalCans[0]->transform().position(), kFirstSlot), 0.0f, 1e-4f);
}

// A carrier takes a landed can while the next one is still in the air: the can after that goes to
// the slot the carrier emptied, not onto the one the flying can is about to land on.
TEST_F(OilGeneratorTest, ACanTakenWhileAnotherIsInTheAirNeverLeavesTwoCansOnOneSlot) {
  AddPlayer(6);
  auto& pump = BuildPump(10);
  platform::Transform& carrier = Point("Carrier", Vec3(-5.0f));
  LoadBuilt();
  while (pump.currentNormal < 4) Frames(1);
  // Slots 0 to 2 hold landed cans and the fourth can is flying to slot 3.
  ASSERT_EQ(pump.normalCans.size(), 3u) << "the fourth can is in the air";
  Take(pump.normalCans, 2, carrier);
  // The list and the count are separate, so whoever takes a can must lower the count too. The
  // count is now 3, which as a slot index would point at the flying can's slot; the next can has
  // to go to slot 2 instead.
  --pump.currentNormal;
  // Three more cans take 3 * 0.6 = 1.8 seconds, which leaves the last one time to land.
  Seconds(2.0);

  ASSERT_EQ(pump.normalCans.size(), 6u);
  for (int k = 0; k < 6; ++k) {
    int here = 0;
    for (const auto& can : pump.normalCans)
      if (glm::distance(can->transform().position(), pump.posRefNormal[k]->position()) < 1e-3f) ++here;
    // Positions are compared with the slots because the list order no longer matches the slot
    // order once a middle slot has been refilled.
    EXPECT_EQ(here, 1) << "slot " << k;
  }
}

TEST_F(OilGeneratorTest, ThePumpsOwnLimitFieldHasNoEffect) {
  AddPlayer(5);
  auto& pump = BuildPump(10);
  pump.limit = 3;
  LoadBuilt();
  CountRises(pump, 6.0);
  EXPECT_EQ(pump.currentNormal, 5);
}

TEST_F(OilGeneratorTest, APumpGivenFewerSlotsThanTheCarryLimitStopsAtItsLastSlot) {
  AddPlayer(5);
  auto& pump = BuildPump(3);
  LoadBuilt();
  CountRises(pump, 6.0);

  // The smaller of the two bounds wins: 3 slots against a carry limit of 5.
  EXPECT_EQ(pump.currentNormal, 3);
  EXPECT_EQ(pump.normalCans.size(), 3u);
  EXPECT_FALSE(pump.canLoad);
  EXPECT_FALSE(AnyFailureLogged()) << Lines();
}

TEST_F(OilGeneratorTest, AFullPumpClearsItsFlagResetsItsLabelAndEndsWithoutMakingACan) {
  AddPlayer(2);
  auto& pump = BuildPump(10);
  // Only the number is set, with no cans behind it, so the pump counts as full while the live
  // count stays at 0.
  pump.currentNormal = 2;
  LoadBuilt();
  Frames(1);
  // The label is put off its normal size so that the reset can be seen.
  pump.currentText->transform().SetLocalScale(Vec3(1.3f));
  pump.LoadNormalCan();

  EXPECT_FALSE(pump.canLoad);
  EXPECT_EQ(pump.currentText->transform().localScale(), Vec3(1.0f));
  Seconds(1.0);
  EXPECT_EQ(pump.currentNormal, 2);
  EXPECT_EQ(Live("NormalCan"), 0);
}

TEST_F(OilGeneratorTest, APumpThatStartsWithItsFlagClearedWaitsForACarrierToRestartIt) {
  AddPlayer(3);
  auto& pump = BuildPump(10);
  pump.canLoad = false;
  LoadBuilt();
  // Four seconds is well past the two-second start delay, so the pump is not merely late.
  Seconds(4.0);
  EXPECT_EQ(pump.currentNormal, 0);

  pump.canLoad = true;  // a carrier's first pass of a visit
  pump.LoadNormalCan();
  EXPECT_EQ(pump.currentNormal, 1) << "the first can of a run is made at once";
  // One can at once, then one at 0.6 and one at 1.2 seconds, makes the three that the limit
  // allows.
  Seconds(2.0);
  EXPECT_EQ(pump.currentNormal, 3);
}

TEST_F(OilGeneratorTest, ACarrierThatEmptiesAFullPumpAndRestartsItGetsItFilledAgain) {
  auto& player = AddPlayer(3);
  auto& pump = BuildPump(10);
  platform::Transform& carrier = Point("Carrier", Vec3(5.0f));
  LoadBuilt();
  CountRises(pump, 5.0);
  ASSERT_EQ(pump.normalCans.size(), 3u);

  // Taking from the back keeps the remaining indices valid while the list shrinks.
  for (int i = 2; i >= 0; --i) {
    Take(pump.normalCans, static_cast<std::size_t>(i), carrier);
    --pump.currentNormal;
  }
  player.carryLimit = 4;  // the capacity upgrade, bought while the pump was full
  pump.canLoad = true;
  pump.LoadNormalCan();
  // With the new limit of 4, the cans come at 0, 0.6, 1.2 and 1.8 seconds.
  Seconds(3.0);

  EXPECT_EQ(pump.currentNormal, 4);
  EXPECT_EQ(pump.normalCans.size(), 4u);
  EXPECT_NEAR(glm::distance(pump.normalCans[0]->transform().position(), kFirstSlot), 0.0f, 1e-4f)
      << "an emptied pump fills from its first slot again";
}

TEST_F(OilGeneratorTest, ACarrierSettingTheFlagInTheFrameAfterThePumpFilledKeepsTheRunGoing) {
  AddPlayer(2);
  auto& pump = BuildPump(10);
  LoadBuilt();
  while (pump.canLoad) Frames(1);
  // The run now waits one frame; a carrier takes a can and sets the flag meanwhile.
  --pump.currentNormal;
  // LoadNormalCan is not called here, so a can that appears within one frame must come from the
  // run that is still waiting. The count is 1 against a limit of 2.
  pump.canLoad = true;
  Frames(1);
  EXPECT_EQ(pump.currentNormal, 2) << "the same run makes the missing can";
}

TEST_F(OilGeneratorTest, ClearingTheFlagBetweenTwoCansDoesNotStopTheRun) {
  AddPlayer(4);
  auto& pump = BuildPump(10);
  LoadBuilt();
  while (pump.currentNormal == 0) Frames(1);
  pump.canLoad = false;
  // The three missing cans need about 1.8 seconds, and they arrive although the flag is off: a run
  // under way does not stop for it.
  Seconds(3.0);
  EXPECT_EQ(pump.currentNormal, 4);
}

TEST_F(OilGeneratorTest, RaisingTheCarryLimitDuringARunLetsTheRunGoOnToTheNewLimit) {
  auto& player = AddPlayer(2);
  auto& pump = BuildPump(10);
  LoadBuilt();
  while (pump.currentNormal == 0) Frames(1);
  // The limit is read again as the run goes on, not fixed when it starts; otherwise the pump would
  // stop at 2.
  player.carryLimit = 4;
  Seconds(3.0);
  EXPECT_EQ(pump.currentNormal, 4);
}

TEST_F(OilGeneratorTest, TwoRunsAtOnceNeverMakeACanPastTheLimit) {
  AddPlayer(6);
  auto& pump = BuildPump(10);
  LoadBuilt();
  while (pump.currentNormal == 0) Frames(1);
  pump.LoadNormalCan();
  EXPECT_EQ(pump.currentNormal, 2) << "the second run makes its first can at once";
  Seconds(4.0);
  // Both runs make cans at the same pace, so the count goes from 2 to 4 to 6. Each run must test
  // the shared count right before making a can, or the two together could pass the limit. The live
  // count below shows that no uncounted can was made either.
  EXPECT_EQ(pump.currentNormal, 6);
  EXPECT_EQ(Live("NormalCan"), 6);
}

}  // namespace
