// An assistant on the small carry site: what it takes from its manager at hiring, how the end of
// each pass sends it on (even empty-handed, even with a full stack, even from a zone it only
// crossed), its "Run" parameter, the zones it ignores, and a scene that gives it too few waypoints.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "assistant_scene.h"

namespace {

using game_testing::AssistantScene;
using game_testing::Hire;
using platform::GameObject;
using platform::Vec3;

// Six metres south of the oil pump's zone, walking straight north into it.
constexpr Vec3 kSouthOfPump = AssistantScene::kPumpSpot + Vec3(0.0f, 0.0f, -6.0f);

class AssistantTest : public AssistantScene {
 protected:
  bool ArriveAtAZone(double seconds = 5.0) {
    return RunUntil([&] { return assistant->isColliding(); }, seconds);
  }
  bool NoErrors() const {
    for (const std::string& line : echoed)
      if (line.starts_with("error")) return false;
    return true;
  }
};

TEST_F(AssistantTest, AtHiringItTakesTheManagersFiguresAndSetsOffForTheOilPump) {
  LoadWithAssistant({.carryLimit = 3, .speed = 2.5f});
  EXPECT_EQ(agent->speed, 2.5f);
  EXPECT_EQ(assistant->carryLimit, 3);
  EXPECT_TRUE(assistant->isPickOnce());
  EXPECT_EQ(Destination(), Waypoint(0));
  EXPECT_TRUE(Running());

  // The manager's figures are read once: a later change reaches no assistant already at work.
  staff->speed = 7.0f;
  staff->carryLimit = 9;
  Seconds(0.5);
  EXPECT_EQ(agent->speed, 2.5f);
  EXPECT_EQ(assistant->carryLimit, 3);
  EXPECT_GT(glm::distance(AssistantAt(), Vec3(0.0f, 0.0f, -4.0f)), 1.0f) << "on its way";
}

// "Run" is off from a zone entry until the routine's pass sends the assistant on.
TEST_F(AssistantTest, StandsWhileItPicksAndRunsWhenItSetsOff) {
  LoadWithAssistant({.start = kSouthOfPump, .hired = false});
  Seconds(5.0);
  ASSERT_EQ(pump->normalCans.size(), 5u);
  staff->assistant->SetActive(true);
  ASSERT_TRUE(ArriveAtAZone());
  EXPECT_FALSE(Running());
  EXPECT_EQ(Destination(), Waypoint(0));

  Seconds(0.25);
  EXPECT_FALSE(Running()) << "still sweeping the pump";
  EXPECT_GT(assistant->currentCarrying, 0);
  EXPECT_LT(assistant->currentCarrying, 5);

  Seconds(0.4);
  EXPECT_TRUE(Running());
  EXPECT_EQ(Destination(), Waypoint(1));
  EXPECT_EQ(assistant->currentCarrying, 5);
  EXPECT_EQ(assistant->stackedNormalCans.size(), 5u);
  EXPECT_NEAR(assistant->stackPos->localPosition().y, assistantStackStart + 5 * kAssistantStep, 1e-5f);
  EXPECT_EQ(pump->currentNormal, 1) << "the visit restarted the pump, whose first can comes at once";
  EXPECT_EQ(pump->currentText->text, "1") << "the pump's label follows an assistant's picks";
}

TEST_F(AssistantTest, AnEmptyPumpSendsItOnEmptyHandedAndTheRefinerOnToTheBench) {
  // The pump fills to the worker's limit: with none it stays empty, restarted or not.
  LoadWithAssistant({.start = kSouthOfPump}, {}, [&](platform::Scene&) { player->carryLimit = 0; });
  ASSERT_TRUE(ArriveAtAZone());
  Frames(1);
  EXPECT_EQ(Destination(), Waypoint(1));
  EXPECT_TRUE(Running());

  ASSERT_TRUE(RunUntil([&] { return Destination() == Waypoint(2); }, 10.0));
  EXPECT_TRUE(assistant->isColliding()) << "sent on from inside the intake";
  EXPECT_EQ(assistant->currentCarrying, 0);
  EXPECT_TRUE(refiner->refinedCans.empty());
}

TEST_F(AssistantTest, AFullStackAtThePumpStillSendsItOn) {
  LoadWithAssistant({.start = kSouthOfPump, .carryLimit = 2, .hired = false});
  Seconds(5.0);
  GiveCans(*assistant, "RefinedCan", 2, kAssistantStep);
  staff->assistant->SetActive(true);
  ASSERT_TRUE(ArriveAtAZone());
  Frames(1);
  EXPECT_EQ(Destination(), Waypoint(1));
  EXPECT_EQ(pump->normalCans.size(), 5u);
  EXPECT_EQ(assistant->stackedRefinedCans.size(), 2u);
  EXPECT_EQ(assistant->currentCarrying, 2);
  EXPECT_FALSE(assistant->isPickOnce()) << "the visit restarted the pump";
}

// A full petrol pump keeps the assistant's refined cans on its back; it goes back to the oil pump
// all the same, and from then on carries both kinds within the one limit.
TEST_F(AssistantTest, AtAFullPetrolPumpItKeepsItsCansAndGoesBackToWork) {
  LoadWithAssistant({.start = kPetrolSpot + Vec3(0.0f, 0.0f, -6.0f), .hired = false}, {.petrolCans = 9});
  Seconds(5.0);
  GiveCans(*assistant, "RefinedCan", 2, kAssistantStep);
  staff->assistant->SetActive(true);
  Frames(1);
  assistant->GoToPump();
  ASSERT_TRUE(ArriveAtAZone());
  Frames(1);
  EXPECT_EQ(Destination(), Waypoint(0));
  EXPECT_EQ(assistant->stackedRefinedCans.size(), 2u);
  EXPECT_EQ(petrol->currentIndex, 9);
  EXPECT_EQ(Count("StackPos Decreased"), 0);

  ASSERT_TRUE(RunUntil([&] { return Destination() == Waypoint(1); }, 15.0));
  Seconds(0.5);
  EXPECT_EQ(assistant->stackedNormalCans.size(), 3u);
  EXPECT_EQ(assistant->stackedRefinedCans.size(), 2u);
  EXPECT_EQ(assistant->currentCarrying, 5);
}

// Crossing the refined-can bench on the way to the refiner: its pass sends the assistant to the
// petrol pump, normal cans and all.
TEST_F(AssistantTest, AZoneCrossedOnTheWayReplacesTheDestination) {
  LoadWithAssistant({.start = kPickUpSpot + Vec3(-6.0f, 0.0f, 0.0f)});
  GiveCans(*assistant, "NormalCan", 3, kAssistantStep);
  assistant->waypoints[1]->SetPosition(kPickUpSpot + Vec3(6.0f, 0.0f, 0.0f));
  assistant->GoToRefiner();
  ASSERT_TRUE(ArriveAtAZone(3.0));
  Frames(1);
  EXPECT_EQ(Destination(), Waypoint(3));
  EXPECT_TRUE(Running());
  EXPECT_EQ(assistant->stackedNormalCans.size(), 3u);
  EXPECT_EQ(assistant->currentCarrying, 3);
}

struct ForeignZone {
  const char* tag;
};

class AssistantIgnoresTest : public AssistantTest, public testing::WithParamInterface<ForeignZone> {};

// The cash, the trash can, buy zones, drill sites and the manager's desk are the player's alone.
TEST_P(AssistantIgnoresTest, WalksThroughWithItsCansAndItsDestination) {
  LoadWithAssistant({}, {}, [](platform::Scene& s) {
    GameObject& zone = s.CreateObject("Foreign");
    zone.tag = GetParam().tag;
    zone.transform().SetPosition({-5.0f, 1.0f, -2.0f});  // halfway from its start to the pump
    auto& volume = zone.AddComponent<platform::BoxCollider>();
    volume.SetSize({2.0f, 2.0f, 2.0f});
    volume.SetIsTrigger(true);
  });
  GiveCans(*assistant, "NormalCan", 2, kAssistantStep);
  GiveCans(*assistant, "RefinedCan", 1, kAssistantStep);
  for (int frame = 0; frame < 100; ++frame) {  // from its start through the zone, short of the pump
    Frames(1);
    ASSERT_FALSE(assistant->isColliding());
  }
  EXPECT_LT(glm::distance(AssistantAt(), Waypoint(0)), 5.0f) << "it went past the zone";
  EXPECT_EQ(Destination(), Waypoint(0));
  EXPECT_TRUE(Running());
  EXPECT_EQ(assistant->currentCarrying, 3);
  EXPECT_EQ(assistant->stackedNormalCans.size() + assistant->stackedRefinedCans.size(), 3u);
  EXPECT_TRUE(NoErrors());
}

INSTANTIATE_TEST_SUITE_P(Tags, AssistantIgnoresTest,
                         testing::Values(ForeignZone{"Trashcan"}, ForeignZone{"Cash"}, ForeignZone{"Manager"},
                                         ForeignZone{"BuyPumpMachine"}, ForeignZone{"DrillArea"}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.tag); });

struct ShortRound {
  const char* name;
  std::size_t waypoints;
  int lastLeg;  // the waypoint it ends at, or -1 for where it was hired
};

class AssistantWaypointsTest : public AssistantTest, public testing::WithParamInterface<ShortRound> {};

// A destination the scene left out keeps the last one: the assistant stops there, and nothing fails.
TEST_P(AssistantWaypointsTest, AMissingWaypointLeavesTheDestinationAsItWas) {
  const Vec3 start{0.0f, 0.0f, -4.0f};
  LoadWithAssistant({.start = start, .waypoints = GetParam().waypoints});
  Seconds(12.0);
  const int last = GetParam().lastLeg;
  const Vec3 end = last < 0 ? start : Waypoint(static_cast<std::size_t>(last));
  EXPECT_LT(glm::distance(AssistantAt(), end), 0.1f);
  if (last >= 0) {
    EXPECT_EQ(Destination(), end);
  }
  EXPECT_TRUE(NoErrors());
}

INSTANTIATE_TEST_SUITE_P(Rounds, AssistantWaypointsTest,
                         testing::Values(ShortRound{"None", 0, -1}, ShortRound{"PumpOnly", 1, 0},
                                         ShortRound{"UpToTheRefiner", 2, 1},
                                         ShortRound{"UpToTheBench", 3, 2}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

}  // namespace
