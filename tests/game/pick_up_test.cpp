// Picking cans up: at an oil pump and at the refiner's output, one can every `stackSpeed`, the
// last made first, up to the carry limit, with the labels, the stack anchor and the pump's
// restart once per visit; and what happens when the worker leaves or comes back mid-sweep.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "carry_scene.h"

namespace {

using game_testing::CarryScene;
using game_testing::HandCarrier;
using platform::GameObject;
using platform::Ref;
using platform::Vec3;

class PickUpTest : public CarryScene {
 protected:
  void FillPump(std::size_t cans) {
    ASSERT_TRUE(RunUntil([&] { return pump->normalCans.size() >= cans; }, 10.0)) << "the pump never filled";
  }
  // The pump fills to the player's limit: at 0 the carriers' restarts make no more cans, so a
  // test of hand carriers sees only the cans that were there.
  void HoldPump() { player->carryLimit = 0; }
};

TEST_F(PickUpTest, FiveCansAndRoomForThreeTakesTheLastThreeOneByOne) {
  LoadSite();
  FillPump(5);
  GiveCans("RefinedCan", 2);
  const std::vector<Ref<GameObject>> before = pump->normalCans;

  Visit(kPumpSpot);
  EXPECT_EQ(player->stackedNormalCans.size(), 1u) << "the first can goes in the entering step";
  EXPECT_EQ(player->stackedNormalCans[0], before[4]) << "the last made goes first";
  EXPECT_TRUE(player->textPanel->activeSelf());
  EXPECT_EQ(player->currentText->text, "3");
  EXPECT_NE(player->currentText->transform().localScale(), Vec3(1.0f)) << "the label punches";
  EXPECT_EQ(pump->currentText->text, "4");

  std::vector<double> picks{scene().time().time};
  std::size_t seen = 1;
  while (scene().time().time < picks.front() + 1.0) {
    Frames(1);
    for (; seen < player->stackedNormalCans.size(); ++seen) picks.push_back(scene().time().time);
  }
  ASSERT_EQ(picks.size(), 3u);
  for (std::size_t i = 1; i < picks.size(); ++i) {
    EXPECT_GE(picks[i] - picks[i - 1], player->stackSpeed - 1e-6);
    EXPECT_LT(picks[i] - picks[i - 1], player->stackSpeed + 2 * kDt);
  }
  EXPECT_THAT(player->stackedNormalCans, testing::ElementsAre(before[4], before[3], before[2]));
  EXPECT_EQ(player->currentCarrying, 5);
  EXPECT_EQ(player->currentText->text, "5");
  EXPECT_TRUE(std::find(pump->normalCans.begin(), pump->normalCans.end(), before[0]) !=
              pump->normalCans.end());
  EXPECT_TRUE(std::find(pump->normalCans.begin(), pump->normalCans.end(), before[1]) !=
              pump->normalCans.end());
  EXPECT_NEAR(StackY(), stackStart + 5 * kStep, 1e-4f);
  for (const auto& can : player->stackedNormalCans) {
    EXPECT_EQ(can->transform().parent(), &player->transform());
    EXPECT_NEAR(can->transform().localEulerAngles().y, 90.0f, 1e-3f);
  }
  // The cans landed one step apart, each where the anchor was when it was taken.
  EXPECT_NEAR(player->stackedNormalCans[2]->transform().localPosition().y -
                  player->stackedNormalCans[1]->transform().localPosition().y,
              kStep, 1e-4f);
  EXPECT_FALSE(player->isPickOnce());
  // The first pass restarted the pump, which makes cans again up to the carry limit.
  Seconds(2.0);
  EXPECT_EQ(pump->currentNormal, 5) << "2 left + 3 made since";
  EXPECT_EQ(player->currentCarrying, 5);
}

TEST_F(PickUpTest, AFullCarrierTakesNothingButStillRestartsAStoppedPumpOnce) {
  LoadSite({.pumpCanLoad = false});
  GiveCans("NormalCan", 5);
  Seconds(3.0);
  ASSERT_EQ(pump->currentNormal, 0) << "a pump that starts with canLoad off makes nothing by itself";

  Visit(kPumpSpot);
  EXPECT_EQ(player->currentCarrying, 5);
  EXPECT_FALSE(player->isPickOnce());
  EXPECT_TRUE(pump->canLoad);
  Seconds(0.5);
  EXPECT_FALSE(pump->canLoad) << "every later pass clears it again";
  Seconds(3.0);
  EXPECT_EQ(pump->normalCans.size(), 5u) << "restarted once, it fills";
  EXPECT_EQ(player->stackedNormalCans.size(), 5u) << "and the full carrier took none";
  EXPECT_THAT(log().lines(), testing::IsEmpty());
}

TEST_F(PickUpTest, ACanThatLandsWhileTheWorkerStandsThereIsTakenOnTheNextPass) {
  LoadSite();
  Visit(kPumpSpot);
  FillPump(1);
  Frames(1);
  EXPECT_TRUE(pump->normalCans.empty());
  EXPECT_EQ(player->currentCarrying, 1);
}

TEST_F(PickUpTest, LeavingMidSweepFinishesTheSweepUpToTheLimitAndThenStops) {
  LoadSite();
  FillPump(5);
  Visit(kPumpSpot);
  Away();
  EXPECT_FALSE(player->isColliding());
  Seconds(1.0);
  EXPECT_EQ(player->currentCarrying, 5) << "the sweep under way finished";
  EXPECT_EQ(player->stackedNormalCans.size(), 5u);
  // The routine ended at its next pass: with room again, the worker away takes no more cans.
  player->carryLimit = 10;
  Seconds(4.0);
  EXPECT_GE(pump->normalCans.size(), 5u) << "restarted at the end of the sweep, the pump fills";
  EXPECT_EQ(player->currentCarrying, 5);
  EXPECT_FALSE(player->isPickOnce()) << "the sweep's end used the re-armed restart";
}

TEST_F(PickUpTest, LeavingAndComingBackMidSweepTakesEveryCanOnce) {
  LoadSite();
  FillPump(5);
  Visit(kPumpSpot);
  Away();
  Visit(kPumpSpot);  // a second routine sweeps the same pump beside the first
  Seconds(1.0);
  std::set<const GameObject*> distinct;
  for (const auto& can : player->stackedNormalCans) distinct.insert(can.Get());
  EXPECT_EQ(distinct.size(), 5u);
  EXPECT_EQ(player->stackedNormalCans.size(), 5u);
  EXPECT_EQ(player->currentCarrying, 5);
  EXPECT_NEAR(StackY(), stackStart + 5 * kStep, 1e-4f);
  EXPECT_THAT(log().lines(), testing::IsEmpty());
}

// Two carriers arrive at once: the second one's sweep finds fewer cans than it counted.
TEST_F(PickUpTest, TwoCarriersAtOnePumpShareItsCansWithoutAGapOrATwin) {
  HandCarrier* first = nullptr;
  HandCarrier* second = nullptr;
  LoadSite({}, [&](platform::Scene& s) {
    first = &AddCarrier(s, "First", 4);
    second = &AddCarrier(s, "Second", 4);
  });
  FillPump(5);
  HoldPump();
  first->Arrive(&game::Carrier::PickNormal, pump->gameObject());
  second->Arrive(&game::Carrier::PickNormal, pump->gameObject());
  Seconds(1.0);
  EXPECT_EQ(first->currentCarrying + second->currentCarrying, 5);
  EXPECT_EQ(first->stackedNormalCans.size() + second->stackedNormalCans.size(), 5u);
  EXPECT_EQ(pump->currentNormal, 0);
  EXPECT_TRUE(pump->normalCans.empty());
  for (const auto& can : first->stackedNormalCans)
    EXPECT_EQ(std::count(second->stackedNormalCans.begin(), second->stackedNormalCans.end(), can), 0);
  EXPECT_NEAR(first->stackPos->localPosition().y, 0.016f * first->currentCarrying, 1e-5f)
      << "an assistant's stack step";
  EXPECT_THAT(first->passes, testing::Each(game::CarryStop::OilPump));
  EXPECT_THAT(log().lines(), testing::IsEmpty());
}

TEST_F(PickUpTest, AnOilPumpWithFewerSlotsThanTheLimitFillsItsSlotsAndIsEmptiedCleanly) {
  LoadSite({.pumpSlots = 3});
  Seconds(5.0);
  EXPECT_EQ(pump->currentNormal, 3);
  Visit(kPumpSpot);
  Seconds(3.0);
  EXPECT_EQ(player->currentCarrying, 5) << "refilled behind the worker";
  EXPECT_THAT(log().lines(), testing::IsEmpty());
}

TEST_F(PickUpTest, RefinedCansArePickedWithoutAPunchAndNeverTouchThePumpOrPickOnce) {
  LoadSite({.pumpCanLoad = false});
  for (int i = 0; i < 3; ++i) refiner->LoadRefinedCan();
  Seconds(1.5);
  ASSERT_EQ(refiner->currentRefined, 3);
  Visit(kPickUpSpot);
  EXPECT_EQ(player->currentText->transform().localScale(), Vec3(1.0f)) << "no punch";
  Seconds(0.5);
  EXPECT_EQ(player->stackedRefinedCans.size(), 3u);
  EXPECT_EQ(refiner->currentRefined, 0);
  EXPECT_TRUE(refiner->refinedCans.empty());
  EXPECT_EQ(player->currentText->text, "3");
  EXPECT_TRUE(player->isPickOnce());
  EXPECT_FALSE(pump->canLoad);
  EXPECT_NEAR(StackY(), stackStart + 3 * kStep, 1e-4f);
}

// A carrier in the pick-up zone while cans are thrown takes each new can on its way out; that
// can stays with it, and the station's count never leaves its slots.
TEST_F(PickUpTest, ARefinedCanTakenOnItsWayOutStaysWithTheCarrier) {
  LoadSite();
  Visit(kPickUpSpot);
  for (int i = 0; i < 3; ++i) {
    refiner->LoadRefinedCan();
    for (int f = 0; f < 90; ++f) {
      Frames(1);
      ASSERT_GE(refiner->currentRefined, 0);
      ASSERT_LE(refiner->currentRefined, 6);
    }
  }
  ASSERT_EQ(player->stackedRefinedCans.size(), 3u);
  for (const auto& can : player->stackedRefinedCans) {
    EXPECT_EQ(can->transform().parent(), &player->transform());
    EXPECT_LT(can->transform().localPosition().x * can->transform().localPosition().x, 1e-6f)
        << "on the stack, not on a slot";
  }
  MoveTo(Vec3(0.0f, 0.0f, -5.0f));
  Seconds(1.0);
  for (const auto& can : player->stackedRefinedCans)
    EXPECT_LT(glm::distance(can->transform().position(), player->transform().position()), 5.0f)
        << "the cans walk with the worker";
  EXPECT_EQ(refiner->currentRefined, 0);
}

TEST_F(PickUpTest, WhenEveryOutputSlotIsTakenTheExtraCansWaitAndAreStillPickedUp) {
  LoadSite({.refinedSlots = 2});
  for (int i = 0; i < 4; ++i) refiner->LoadRefinedCan();
  Seconds(1.5);
  EXPECT_EQ(refiner->currentRefined, 2);
  EXPECT_EQ(refiner->refinedCans.size(), 4u);
  Visit(kPickUpSpot);
  Seconds(1.0);
  EXPECT_EQ(player->stackedRefinedCans.size(), 4u);
  EXPECT_EQ(refiner->currentRefined, 0);
  Seconds(1.0);
  for (const auto& can : player->stackedRefinedCans)
    EXPECT_EQ(can->transform().parent(), &player->transform());
  EXPECT_THAT(log().lines(), testing::IsEmpty());
}

}  // namespace
