// Entering a drill site: the worker glides onto the rig, the rig's camera takes over and the hint
// fades in; a drill id that names no complete site starts nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "drill_scene.h"

namespace {

using game_testing::DrillScene;
using game_testing::DrillSetup;
using platform::Vec3;

float TurnDegrees(const platform::Quat& from, const platform::Quat& to) {
  return glm::degrees(glm::angle(glm::inverse(from) * to));
}

TEST_F(DrillScene, EnteringStartsTheSequenceOnceAndTheZoneGoes) {
  LoadDrill();
  Frames(1);
  EXPECT_EQ(scene().Find("DrillZone"), nullptr);
  EXPECT_EQ(game->drillId, 0);
  EXPECT_TRUE(bar->activeSelf());
  EXPECT_EQ(arrow->transform().localPosition(), Vec3(44.0f, 358.0f, 0.0f));
  // Nothing puts the arrow back again while the worker stays where the zone was.
  arrow->transform().SetLocalPosition(Vec3(0.0f));
  Seconds(0.3);
  EXPECT_EQ(scene().routines().runningCount(), 1u) << "one drill routine";
  EXPECT_EQ(arrow->transform().localPosition(), Vec3(0.0f));
  EXPECT_THAT(log().lines(), testing::IsEmpty());
}

// The worker starts turned a quarter away from the way the spot makes it face. The spot is read
// before the rig shows, as the rig's shaking moves it after.
TEST_F(DrillScene, TheWorkerGlidesAndTurnsOntoTheSpotThenTheDrillCameraTakesOver) {
  LoadDrill({.playerEuler = {0.0f, 90.0f, 0.0f}});
  const Vec3 spot = Spot(0);
  const float startDistance = glm::distance(Position(), spot);
  Seconds(0.25);
  EXPECT_GT(glm::distance(Position(), spot), 0.1f);
  EXPECT_LT(glm::distance(Position(), spot), startDistance - 0.1f);
  const float turnLeft = TurnDegrees(player->transform().rotation(), platform::kIdentity);
  EXPECT_GT(turnLeft, 1.0f);
  EXPECT_LT(turnLeft, 89.0f);
  Seconds(0.15);
  EXPECT_FALSE(rigs[0]->activeSelf());
  EXPECT_TRUE(Draws(*mainCamera));

  Seconds(0.2);
  EXPECT_TRUE(rigs[0]->activeSelf());
  EXPECT_TRUE(rigs[0]->transform().GetChild(0)->gameObject().activeSelf());
  EXPECT_FALSE(player->gameObject().activeSelf());
  EXPECT_NEAR(glm::distance(Position(), spot), 0.0f, 1e-4f);
  EXPECT_NEAR(TurnDegrees(player->transform().rotation(), platform::kIdentity), 0.0f, 0.1f);
  EXPECT_TRUE(drillCameras[0]->activeSelf());
  EXPECT_FALSE(drillCameras[1]->activeSelf());
  EXPECT_TRUE(mainCamera->activeSelf()) << "the drill camera outranks it, nothing switches it off";
  EXPECT_TRUE(Draws(*drillCameras[0]));

  Seconds(0.7);  // 1.3 s after entering
  EXPECT_FALSE(Animation(*plane, "FadeIn").IsPlaying());
  EXPECT_EQ(plane->transform().localScale(), Vec3(0.0f));
  Seconds(0.2);
  EXPECT_TRUE(Animation(*plane, "FadeIn").IsPlaying());
  EXPECT_GT(plane->transform().localScale().x, 0.0f);
  EXPECT_THAT(log().lines(), testing::IsEmpty());
}

struct NoSiteCase {
  const char* name;
  DrillSetup setup;
};

class DrillIdNamesNoSite : public DrillScene, public testing::WithParamInterface<NoSiteCase> {};

// The zone is gone as for any entry, but the worker keeps walking and nothing of the sequence shows.
TEST_P(DrillIdNamesNoSite, StartsNothingAndLeavesTheWorkerInControl) {
  LoadDrill(GetParam().setup);
  Seconds(1.0);
  EXPECT_EQ(scene().Find("DrillZone"), nullptr);
  EXPECT_EQ(game->drillId, GetParam().setup.unlockId);
  EXPECT_FALSE(bar->activeSelf());
  EXPECT_NE(arrow->transform().localPosition(), Vec3(44.0f, 358.0f, 0.0f));
  for (auto* rig : rigs) EXPECT_FALSE(rig->activeSelf());
  EXPECT_TRUE(Draws(*mainCamera));
  ASSERT_TRUE(player->gameObject().activeSelf());
  Seconds(0.5, Stick({1.0f, 0.0f}));
  EXPECT_GT(Position().x, 1.0f);
  EXPECT_THAT(log().lines(), testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, DrillIdNamesNoSite,
                         testing::Values(NoSiteCase{"Negative", {.unlockId = -1}},
                                         NoSiteCase{"PastEveryList", {.unlockId = 2}},
                                         NoSiteCase{"PastTheRigs", {.unlockId = 1, .rigs = 1}},
                                         NoSiteCase{"PastTheCameras", {.unlockId = 1, .cameras = 1}},
                                         NoSiteCase{"PastTheFlows", {.unlockId = 1, .flows = 1}}),
                         [](const auto& paramInfo) { return paramInfo.param.name; });

}  // namespace
