// Drilling a shown rig: holding the pointer sinks and spins the bit, the debris and the depth
// marker follow, A stops only the shaking; once the bit is deep enough the finish hands the view
// back, and a part that is missing costs only its own step of the finish.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "drill_scene.h"

namespace {

using game::DrillController;
using game_testing::DrillScene;
using game_testing::DrillSetup;
using platform::GameObject;

// The rig shows half a second after entering; a little more and its controller has started.
constexpr double kRigShown = 0.6;

float Height(const GameObject& object) {
  return object.transform().position().y;
}

TEST_F(DrillScene, HoldingThePointerSinksTheBitAndReleasingStopsItWithinTheLastTweens) {
  LoadDrill({.scaleValue = -0.01f});
  Seconds(kRigShown);
  DrillController& rig = *controllers[0];
  GameObject& bit = *rig.drill;
  const float bitStart = Height(bit);
  const float debrisStart = Height(*rig.debrisParticle);
  const float arrowStart = Height(*arrow);

  float turned = 0.0f;
  for (int frame = 0; frame < 30; ++frame) {
    Frames(1, Pointer());
    turned = std::max(turned, glm::degrees(glm::angle(bit.transform().rotation())));
  }
  const float grown = rig.scaleValue;
  EXPECT_NEAR(grown, -0.01f - 30 * 0.00016f, 1e-6f) << "the step grows once per held frame";
  EXPECT_LT(Height(bit), bitStart);
  EXPECT_LT(Height(*rig.debrisParticle), debrisStart);
  EXPECT_LT(Height(*arrow), arrowStart);
  EXPECT_GT(turned, 10.0f) << "the bit spins as it sinks";

  const float released = Height(bit);
  Seconds(0.7);
  const float stopped = Height(bit);
  EXPECT_LT(stopped, released) << "the tweens of the last held frames run out";
  Seconds(0.5);
  EXPECT_EQ(Height(bit), stopped);
  EXPECT_EQ(rig.scaleValue, grown) << "only held frames grow it";

  Frames(10, Pointer());
  EXPECT_NEAR(rig.scaleValue, -0.01f - 40 * 0.00016f, 1e-6f) << "holding again goes on from the grown step";
  EXPECT_LT(Height(bit), stopped);
  EXPECT_TRUE(rig.isCanDrill());
  EXPECT_THAT(log().lines(), testing::IsEmpty());
}

TEST_F(DrillScene, ABitAlreadyDeepEnoughFinishesOnTheRigsFirstFrameWithoutInput) {
  LoadDrill({.bitHeight = -2.0f});
  Seconds(0.45);
  ASSERT_FALSE(rigs[0]->activeSelf());
  Seconds(0.1);
  ASSERT_TRUE(rigs[0]->activeSelf());
  EXPECT_FALSE(controllers[0]->isCanDrill());
  GameObject& fillBlend = *controllers[0]->fillBlend;
  EXPECT_TRUE(fillBlend.activeSelf());
  EXPECT_TRUE(fillBlend.GetComponent<platform::Animator>()->enabled());
  EXPECT_FALSE(Animation(*rigs[0], "Shake").IsPlaying());
  EXPECT_FALSE(Animation(*controllers[0]->drillShake, "Shake").IsPlaying());

  // Drilling is over for good: holding the pointer now moves nothing.
  const float bit = Height(*controllers[0]->drill);
  Frames(10, Pointer());
  EXPECT_EQ(controllers[0]->scaleValue, DrillSetup{}.scaleValue);
  EXPECT_EQ(Height(*controllers[0]->drill), bit);
}

TEST_F(DrillScene, PressingAPausesTheShakingButDrillingGoesOn) {
  LoadDrill();
  Seconds(kRigShown);
  DrillController& rig = *controllers[0];
  ASSERT_TRUE(Animation(*rigs[0], "Shake").IsPlaying());
  ASSERT_TRUE(Animation(*rig.drillShake, "Shake").IsPlaying());
  platform::InputFrame pressA = Pointer();
  pressA.keysDown = {platform::Key::A};
  pressA.keysHeld = {platform::Key::A};
  Frames(1, pressA);
  EXPECT_FALSE(Animation(*rigs[0], "Shake").IsPlaying());
  EXPECT_FALSE(Animation(*rig.drillShake, "Shake").IsPlaying());

  const float bit = Height(*rig.drill);
  Frames(20, Pointer());
  EXPECT_LT(Height(*rig.drill), bit);
  EXPECT_NEAR(rig.scaleValue, -0.01f - 21 * 0.00016f, 1e-6f);
  EXPECT_TRUE(rig.isCanDrill());
  EXPECT_FALSE(Animation(*rigs[0], "Shake").IsPlaying());
}

class FinishingSite : public DrillScene, public testing::WithParamInterface<int> {};

// The bit starts deep enough, so each site finishes as soon as its rig shows.
TEST_P(FinishingSite, ShowsTheOilHandsTheViewBackAndShowsTheWorkerOnTheSpot) {
  const int id = GetParam();
  LoadDrill({.unlockId = id, .bitHeight = -2.0f});
  const platform::Vec3 spot = Spot(id);
  Seconds(1.2);  // the second step of the finish is done, the last not yet
  EXPECT_TRUE(flows[id]->activeSelf());
  EXPECT_FALSE(flows[1 - id]->activeSelf());
  EXPECT_TRUE(Draws(*mainCamera));
  EXPECT_FALSE(drillCameras[id]->activeSelf());
  EXPECT_TRUE(Animation(*bar, "MoveLeft").IsPlaying());
  EXPECT_TRUE(bar->activeSelf());
  EXPECT_FALSE(player->gameObject().activeSelf());

  Seconds(0.4);
  EXPECT_TRUE(Animation(*plane, "FadeOut").IsPlaying());
  EXPECT_FALSE(controllers[id]->fillBlend->activeSelf());
  EXPECT_FALSE(rigs[id]->activeSelf());
  EXPECT_FALSE(bar->activeSelf());
  EXPECT_EQ(dotted->activeSelf(), id == 0) << "only the first site opens the next plots";
  EXPECT_EQ(drillAreas->activeSelf(), id != 0);
  ASSERT_TRUE(player->gameObject().activeSelf());
  EXPECT_NEAR(glm::distance(Position(), spot), 0.0f, 1e-4f);

  Seconds(2.0);
  EXPECT_TRUE(flows[id]->activeSelf()) << "the oil keeps flowing";
  EXPECT_TRUE(Draws(*mainCamera));
  EXPECT_NEAR(glm::distance(Position(), spot), 0.0f, 0.05f) << "the worker stands where it was put";
  EXPECT_THAT(log().lines(), testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Ids, FinishingSite, testing::Values(0, 1));

enum class Missing {
  FillBlend,
  FillBlendAnimator,
  DrillShake,
  DrillShakeAnimation,
  Flow,
  MainCameraReference,
  Bar,
  DottedAreas,
  DrillAreas,
  Plane,
};
constexpr const char* kMissingNames[] = {"FillBlend",  "FillBlendAnimator",
                                         "DrillShake", "DrillShakeAnimation",
                                         "Flow",       "MainCameraReference",
                                         "Bar",        "DottedAreas",
                                         "DrillAreas", "Plane"};

class FinishingWithoutAPart : public DrillScene, public testing::WithParamInterface<Missing> {
 protected:
  // Takes the part away once the sequence has started, before the rig shows.
  void Remove(Missing part) {
    DrillController& rig = *controllers[0];
    switch (part) {
      case Missing::FillBlend:
        rig.fillBlend = {};
        break;
      case Missing::FillBlendAnimator:
        rig.fillBlend = scene().CreateObject("BareBlend");
        break;
      case Missing::DrillShake:
        rig.drillShake = {};
        break;
      case Missing::DrillShakeAnimation:
        rig.drillShake = scene().CreateObject("BareMotor");
        break;
      case Missing::Flow:
        scene().Destroy(*flows[0]);
        break;
      case Missing::MainCameraReference:
        cameras->mainCamera = {};
        break;
      case Missing::Bar:
        ui->bar = {};
        break;
      case Missing::DottedAreas:
        unlocks->dottedAreas = {};
        break;
      case Missing::DrillAreas:
        unlocks->drillAreas = {};
        break;
      case Missing::Plane:
        game->plane = {};
        break;
    }
  }
};

// Whatever is missing, the rest of the finish runs: the worker comes back, the rig and the bar go,
// the main camera draws, the oil shows and the plots swap.
TEST_P(FinishingWithoutAPart, SkipsOnlyThatPartsStep) {
  const Missing part = GetParam();
  LoadDrill({.bitHeight = -2.0f});
  Seconds(0.3);
  Remove(part);
  Seconds(1.5);
  EXPECT_TRUE(player->gameObject().activeSelf());
  EXPECT_FALSE(rigs[0]->activeSelf());
  EXPECT_EQ(bar->activeSelf(), part == Missing::Bar) << "a bar the manager lost stays where it is";
  EXPECT_TRUE(Draws(*mainCamera));
  EXPECT_TRUE(part == Missing::Flow || flows[0]->activeSelf());
  EXPECT_TRUE(part == Missing::DottedAreas || dotted->activeSelf());
  EXPECT_TRUE(part == Missing::DrillAreas || !drillAreas->activeSelf());
  if (part == Missing::Plane) {
    // The sequence itself fades the hint in with it, before the finish runs.
    EXPECT_THAT(log().lines(), testing::ElementsAre(testing::HasSubstr("GameManager on Managers")));
  } else {
    EXPECT_THAT(log().lines(), testing::IsEmpty());
  }
}

INSTANTIATE_TEST_SUITE_P(Parts, FinishingWithoutAPart,
                         testing::Values(Missing::FillBlend, Missing::FillBlendAnimator, Missing::DrillShake,
                                         Missing::DrillShakeAnimation, Missing::Flow,
                                         Missing::MainCameraReference, Missing::Bar, Missing::DottedAreas,
                                         Missing::DrillAreas, Missing::Plane),
                         [](const auto& paramInfo) {
                           return kMissingNames[static_cast<int>(paramInfo.param)];
                         });

}  // namespace
