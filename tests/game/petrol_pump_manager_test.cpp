// The petrol pump: its gauge and tank level move in small timed steps, the nozzle jumps to a car
// and back, its colliders switch together, and it never takes a tenth can.
#include "game/fuel/petrol_pump_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fuel_fixture.h"
#include "platform/graphics/material.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/physics/collider.h"

namespace {

using platform::Vec3;

// The amount by which `tankOilValue` changes in one step. The level then moves by the whole
// current value, not by this amount, so its change grows from step to step.
constexpr float kTankStep = 0.0003f;
constexpr float kFlight = 0.3f;  // a carrier's can, from its stack to the pump

class PetrolPumpManagerTest : public testing_support::FuelFixture {
 protected:
  // Pumps built in one test share this material, and so share one tank level. A new fixture is
  // made for each test, so the level does not leak from one to the next.
  PetrolPumpManagerTest() : tankMaterial(std::make_shared<platform::Material>("Tank")) {}

  game::PetrolPumpManager& BuildPump(const std::string& name, float gauge = 0.0f) {
    platform::GameObject& zone = built().CreateObject(name);
    zone.tag = "PetrolStation";
    auto& pump = zone.AddComponent<game::PetrolPumpManager>();
    pump.fill = &built().CreateObject(name + "Gauge").AddComponent<platform::FilledImage>();
    pump.fill->SetFillAmount(gauge);
    platform::GameObject& tank = built().CreateObject(name + "Tank");
    tank.AddComponent<platform::MeshRenderer>().SetSharedMaterial(tankMaterial);
    pump.tankOil = &tank;
    platform::GameObject& nozzleParent = built().CreateObject(name + "Hose", &zone);
    // Nozzle, rest and reach points hang under this one parent, so their local positions can be
    // compared directly. The parent stands off the origin, so a jump that mixed world and local
    // coordinates would miss.
    nozzleParent.transform().SetPosition(Vec3(10.0f, 0.0f, 0.0f));
    pump.nozzle = &built().CreateObject(name + "Nozzle", &nozzleParent);
    pump.nozzleOrigin = &built().CreateObject(name + "Rest", &nozzleParent).transform();
    pump.reachPos = &built().CreateObject(name + "Reach", &nozzleParent).transform();
    pump.reachPos->SetLocalPosition(Vec3(0.0f, 0.0f, 3.0f));
    pump.FinalPos = &built().CreateObject(name + "Final", &zone).transform();
    pump.FinalPos->SetPosition(Vec3(4.0f, 0.1f, -1.0f));
    return pump;
  }

  // A refined can, as a carrier is about to send one off.
  platform::Ref<platform::GameObject> Can() {
    // A test must register the "RefinedCan" template before LoadBuilt, or there is nothing to
    // dereference here.
    return &scene().Instantiate(*scene().FindTemplate("RefinedCan"), Vec3(0.0f, 3.0f, 0.0f));
  }

  float TankLevel() const { return tankMaterial->GetFloat(game::PetrolPumpManager::kTankLevel); }

  platform::MaterialRef tankMaterial;
};

TEST_F(PetrolPumpManagerTest, StartFillsTheSharedTankLevel) {
  // Start from another level, so that the 1.0 below can only come from the pump's start.
  tankMaterial->SetFloat(game::PetrolPumpManager::kTankLevel, 0.25f);
  BuildPump("Pump");
  LoadBuilt();
  Frames(1);
  EXPECT_EQ(TankLevel(), 1.0f);
}

TEST_F(PetrolPumpManagerTest, APumpActivatedLaterPutsTheLevelOfEveryPumpSharingItsTankBackToOne) {
  auto& first = BuildPump("First");
  auto& later = BuildPump("Later");
  // Switched off before loading, the second pump does not start with the scene; its start comes
  // with the activation below.
  later.gameObject().SetActive(false);
  LoadBuilt();
  Frames(1);
  first.FillTank();
  Seconds(0.5);
  ASSERT_LT(TankLevel(), 1.0f) << "a delivery at one pump shows on the shared level";

  later.gameObject().SetActive(true);
  Frames(1);
  EXPECT_EQ(TankLevel(), 1.0f);
}

TEST_F(PetrolPumpManagerTest, OneCanRaisesTheGaugeInTenSmallStepsToJustUnderATenth) {
  auto& pump = BuildPump("Pump");
  LoadBuilt();
  Frames(1);

  pump.FillAmount();
  EXPECT_FLOAT_EQ(pump.fill->fillAmount(), 0.01f) << "the first step comes at once";
  Frames(1);
  EXPECT_FLOAT_EQ(pump.fill->fillAmount(), 0.02f) << "a step a frame, as each waits less than a frame";
  Seconds(0.5);
  // Ten float steps of about 0.01 end slightly short of 0.1, and cars depend on which side the sum
  // falls. Strict bounds are used because a near-equality check would accept either side.
  EXPECT_LT(pump.fill->fillAmount(), 0.1f) << "a car needs more than a tenth, so one can is not enough";
  EXPECT_GT(pump.fill->fillAmount(), 0.0999f);

  pump.FillAmount();
  Seconds(0.5);
  EXPECT_GT(pump.fill->fillAmount(), 0.2f);
  pump.DecreaseAmount();
  Seconds(0.5);
  // One car takes the gauge from just above 0.2 to just below 0.1, so what is left is again too
  // little for another car.
  EXPECT_LT(pump.fill->fillAmount(), 0.1f);
  EXPECT_GT(pump.fill->fillAmount(), 0.0999f);
}

TEST_F(PetrolPumpManagerTest, TheGaugeNeverFallsBelowEmptyOrRisesAboveFull) {
  auto& low = BuildPump("Low", 0.05f);
  auto& high = BuildPump("High", 0.95f);
  LoadBuilt();
  Frames(1);
  low.DecreaseAmount();
  high.FillAmount();
  Seconds(0.5);
  // Unclamped, the gauges would end near -0.05 and 1.05; the exact comparison also rules out a
  // small overshoot.
  EXPECT_EQ(low.fill->fillAmount(), 0.0f);
  EXPECT_EQ(high.fill->fillAmount(), 1.0f);
}

TEST_F(PetrolPumpManagerTest, ADeliveryAndACarLeaveTheTankSlightlyLowerAndTheStepBelowZero) {
  auto& pump = BuildPump("Pump");
  LoadBuilt();
  Frames(1);

  pump.FillTank();
  Seconds(0.5);
  EXPECT_NEAR(pump.tankOilValue, 10 * kTankStep, 1e-6f);
  // Each step raises the value first and then lowers the level by it, so the level loses 55 steps,
  // or 0.0165, and ends at 0.9835.
  EXPECT_NEAR(TankLevel(), 1.0f - 55 * kTankStep, 1e-5f) << "1 + 2 + ... + 10 steps";

  pump.DecreaseTank();
  Seconds(0.5);
  EXPECT_NEAR(pump.tankOilValue, -kTankStep, 1e-6f) << "eleven steps down against ten up";
  // On the way down the value again changes first, running 9, 8, ... 0, -1. Those add up to 44, so
  // the level regains 44 of the 55 steps and stays 11 short, at 0.9967. Changing the order of the
  // two updates would change this result.
  EXPECT_NEAR(TankLevel(), 1.0f - 11 * kTankStep, 1e-5f);
}

TEST_F(PetrolPumpManagerTest, TheNozzleJumpsToTheCarAndBackInHalfASecond) {
  auto& pump = BuildPump("Pump");
  LoadBuilt();
  Frames(1);
  platform::Transform& nozzle = pump.nozzle->transform();

  pump.MoveNozzle();
  Seconds(0.25);
  // The reach point has local height 0, so this height comes from the arc alone, sampled near its
  // middle.
  EXPECT_GT(nozzle.localPosition().y, 0.5f) << "an arc, not a slide";
  Seconds(0.3);
  EXPECT_NEAR(glm::distance(nozzle.localPosition(), pump.reachPos->localPosition()), 0.0f, 1e-5f);

  pump.MoveNozzleBack();
  Seconds(0.55);
  EXPECT_NEAR(glm::distance(nozzle.localPosition(), pump.nozzleOrigin->localPosition()), 0.0f, 1e-5f);
}

TEST_F(PetrolPumpManagerTest, TheTriggersSwitchOnAndOffTogether) {
  auto& pump = BuildPump("Pump");
  auto& empty = BuildPump("Empty");
  for (int i = 0; i < 3; ++i) {
    auto& collider =
        built().CreateObject("Trigger" + std::to_string(i)).AddComponent<platform::BoxCollider>();
    collider.SetIsTrigger(true);
    // The colliders start disabled so that switching them on is a visible change.
    collider.SetEnabled(false);
    pump.triggers.emplace_back(&collider);
  }
  LoadBuilt();
  Frames(1);

  pump.ActivePetrolTrigger();
  for (const auto& trigger : pump.triggers) EXPECT_TRUE(trigger->enabled());
  pump.InActivePetrolTrigger();
  for (const auto& trigger : pump.triggers) EXPECT_FALSE(trigger->enabled());
  // A pump without triggers must go through both calls without logging a failure.
  empty.ActivePetrolTrigger();
  empty.InActivePetrolTrigger();
  EXPECT_FALSE(AnyFailureLogged()) << Lines();
}

// Two carriers reach a pump holding 8 cans in the same frame: only one of them places.
TEST_F(PetrolPumpManagerTest, TwoCarriersPlacingAtOnceNeverPutATenthCanOnThePump) {
  auto& pump = BuildPump("Pump");
  pump.currentIndex = 8;
  Template("RefinedCan");
  LoadBuilt();
  Frames(1);

  const platform::Ref<platform::GameObject> first = Can();
  ASSERT_TRUE(pump.BeginPlacingCan(first, kFlight));
  // The limit is nine, and a can in flight already holds a place: 8 counted plus 1 flying leaves
  // no room, although `currentIndex` still says 8.
  EXPECT_FALSE(pump.BeginPlacingCan(Can(), kFlight)) << "the first carrier's can is already on its way";
  Seconds(kFlight - 0.05);
  EXPECT_EQ(pump.currentIndex, 8) << "it counts only when it has landed";
  Seconds(0.1);

  EXPECT_EQ(pump.currentIndex, 9);
  // The first eight were only a number, so the list holds just the can that really landed.
  ASSERT_EQ(pump.cans.size(), 1u);
  EXPECT_EQ(pump.cans[0], first);
  EXPECT_FALSE(pump.BeginPlacingCan(Can(), kFlight));
  // Had the refused call raised the gauge as well, it would stand near 0.2.
  EXPECT_GT(pump.fill->fillAmount(), 0.09f) << "the one placed can raised the gauge once";
  EXPECT_LT(pump.fill->fillAmount(), 0.1f);

  --pump.currentIndex;  // a car used one
  EXPECT_TRUE(pump.BeginPlacingCan(Can(), kFlight));
}

// The pump takes a landed can in itself: it slides to its resting place and is listed there.
TEST_F(PetrolPumpManagerTest, ALandedCanSlidesToItsRestingPlaceAndIsListed) {
  auto& pump = BuildPump("Pump");
  Template("RefinedCan");
  LoadBuilt();
  Frames(1);

  const platform::Ref<platform::GameObject> can = Can();
  // Evaluated anew at each call, so it follows the can as it moves.
  const auto away = [&] { return glm::distance(can->transform().position(), pump.FinalPos->position()); };
  const float landedAway = away();
  ASSERT_TRUE(pump.BeginPlacingCan(can, kFlight));
  Seconds(kFlight - 0.05);
  // Nothing in this test flies the can, so it must still hang where it was made, about 5.04 units
  // from its resting place.
  EXPECT_FLOAT_EQ(away(), landedAway) << "the pump leaves the flight to the carrier";
  Seconds(0.1);
  EXPECT_EQ(pump.currentIndex, 1);
  EXPECT_LT(away(), landedAway - 0.1f) << "sliding";
  Seconds(game::PetrolPumpManager::kSlideSeconds);
  EXPECT_LT(glm::distance(can->transform().position(), pump.FinalPos->position()), 1e-4f);
  EXPECT_THAT(pump.cans, testing::ElementsAre(can));
}

// A can that something destroys in flight is never counted, and its place is free at once.
TEST_F(PetrolPumpManagerTest, ACanDestroyedOnItsWayGivesItsPlaceBack) {
  auto& pump = BuildPump("Pump");
  pump.currentIndex = 8;
  Template("RefinedCan");
  LoadBuilt();
  Frames(1);

  const platform::Ref<platform::GameObject> lost = Can();
  ASSERT_TRUE(pump.BeginPlacingCan(lost, kFlight));
  scene().Destroy(*lost);
  // The pump notices the loss by the next frame. If the lost can kept its place, 8 plus 1 would
  // already be full and the next call would be refused.
  Frames(1);
  const platform::Ref<platform::GameObject> next = Can();
  ASSERT_TRUE(pump.BeginPlacingCan(next, kFlight));
  Seconds(kFlight + 0.1);

  // By now the lost can's landing time has passed too; counting it would have given 10.
  EXPECT_EQ(pump.currentIndex, 9);
  EXPECT_THAT(pump.cans, testing::ElementsAre(next));
  EXPECT_FALSE(pump.BeginPlacingCan(Can(), kFlight)) << "full";
  EXPECT_FALSE(AnyFailureLogged()) << Lines();
}

TEST_F(PetrolPumpManagerTest, BeginningToPlaceClearsTheFullFlagAndStartsTheTankAndGaugeRises) {
  auto& pump = BuildPump("Pump");
  pump.isFull = true;
  Template("RefinedCan");
  LoadBuilt();
  Frames(1);
  ASSERT_TRUE(pump.BeginPlacingCan(Can(), kFlight));
  EXPECT_FALSE(pump.isFull);
  // No frame has run since the call, so the first step of both the gauge and the tank must happen
  // inside BeginPlacingCan, not at the landing.
  EXPECT_FLOAT_EQ(pump.fill->fillAmount(), 0.01f);
  EXPECT_FLOAT_EQ(pump.tankOilValue, kTankStep);
  EXPECT_FLOAT_EQ(TankLevel(), 1.0f - kTankStep);
}

}  // namespace
