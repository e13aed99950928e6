// Car customers on a straight road: queueing on the look-ahead ray, stopping at a pump with an
// empty gauge, waiting for fuel, filling in a hundred steps, paying one bundle for one can, and
// the zones and flags that decide whether a car stops at all.
#include "game/customers/ai_controller.h"

#include <gtest/gtest.h>

#include "car_scene.h"

namespace {

using platform::GameObject;

// Puts cars, pumps and zones on a straight road, loads that scene and steps frames until a car
// reaches the state a test is about. The ray ahead sets a car's speed, while a stop zone halts one
// whose gauge is empty. Filling then waits for the pump to show enough fuel, and its end brings
// the payment and sets the car going. isOnce says whether a car may still stop: stopping clears it
// and queueing sets it again. Objects are placed before LoadBuilt, and a wait that returns -1
// means the state was not reached.
constexpr float kStopX = 10.0f;

class AI_ControllerTest : public testing_support::CarScene {
 protected:
  // A collider across the road at `x`, tagged `tag`; not a trigger of anyone's.
  platform::BoxCollider& Obstacle(const std::string& name, const std::string& tag, float x) {
    GameObject& obstacle = built().CreateObject(name);
    obstacle.tag = tag;
    obstacle.transform().SetPosition({x, kRoadY, 0.0f});
    auto& box = obstacle.AddComponent<platform::BoxCollider>();
    // Half a unit deep along the road, so the face a car meets lies 0.25 before `x`.
    box.SetSize({0.5f, 2.0f, 4.0f});
    return box;
  }

  // Gives the number of frames taken, or -1 if the car does not stop; callers assert against -1
  // before reading positions.
  int DriveUntilStopped(const game::AI_Controller& car) {
    return FramesUntil([&] { return car.isStopped(); });
  }
  // Payments are counted by the live objects of this name, so a second payment for one fill would
  // show as 2.
  int Bundles() { return Live("CashStack"); }
};

TEST_F(AI_ControllerTest, DrivesAtItsSpeedFromTheStart) {
  auto& car = AddCar("Car", 0.0f);
  LoadBuilt();
  Frames(1);
  EXPECT_TRUE(car.isOnce());
  EXPECT_FALSE(car.isStopped());
  Seconds(1.0);
  EXPECT_FLOAT_EQ(Speed(car), kMoveSpeed);
  EXPECT_NEAR(X(car), kMoveSpeed, 0.2f) << "its own collider, around the ray's start, never holds it";
}

// The ray looks 5 units ahead from one unit before the car's centre; the nearest hit decides.
TEST_F(AI_ControllerTest, WaitsBehindACarAheadUntilTheRayMeetsNothing) {
  auto& car = AddCar("Car", 0.0f);
  auto& carAhead = Obstacle("Ahead", "Car", 20.0f);
  // Stands one unit nearer than the car ahead, so it too is within the ray's reach once the car
  // has queued. It starts disabled so that the car ahead is the first thing the ray meets.
  auto& wall = Obstacle("Wall", "", 19.0f);
  wall.SetEnabled(false);
  LoadBuilt();
  Frames(1);
  ASSERT_NE(FramesUntil([&] { return Speed(car) == 0.0f; }), -1);
  // The ray ends 6 units ahead of the centre and the obstacle's near face is at 19.75, so the car
  // should halt at about 13.75. The tolerance leaves room for the distance covered in a frame.
  EXPECT_NEAR(X(car) + 1.0f + 5.0f, 20.0f - 0.25f, 0.2f) << "it stops as soon as the car comes in reach";
  EXPECT_TRUE(car.isOnce());
  const float queuedAt = X(car);

  wall.SetEnabled(true);
  // The ray now meets the wall's face at 18.75 instead of a car. Waiting ends on a clear ray, not
  // on the car ahead going away.
  carAhead.SetEnabled(false);
  Seconds(1.0);
  EXPECT_EQ(Speed(car), 0.0f) << "a hit on anything but a car keeps it waiting";
  EXPECT_FLOAT_EQ(X(car), queuedAt);

  wall.SetEnabled(false);
  Frames(1);
  EXPECT_FLOAT_EQ(Speed(car), kMoveSpeed);
  Frames(10);
  EXPECT_GT(X(car), queuedAt + 0.5f);
}

TEST_F(AI_ControllerTest, ADrivingCarKeepsItsSpeedWhenTheRayMeetsSomethingElse) {
  auto& car = AddCar("Car", 0.0f);
  // A trigger does not block the road, so the speed depends on what the car makes of the hit. The
  // same kind of hit that keeps a queued car waiting leaves a driving one alone.
  Obstacle("Sign", "", 8.0f).SetIsTrigger(true);
  LoadBuilt();
  Seconds(2.0);
  EXPECT_FLOAT_EQ(Speed(car), kMoveSpeed);
  EXPECT_GT(X(car), 10.0f);
}

TEST_F(AI_ControllerTest, StopsWithAnEmptyGaugeAndWaitsUntilThePumpShowsMoreThanATenth) {
  auto& pump = AddPump("Pump", kStopX);
  auto& car = AddCar("Car", 0.0f);
  LoadBuilt();
  Frames(1);
  ASSERT_NE(DriveUntilStopped(car), -1);
  EXPECT_NEAR(X(car) + kHalfLength, kStopX, 0.2f) << "its front at the zone";
  // Cleared by the stop, so this car will not stop at another zone until something sets it again.
  EXPECT_FALSE(car.isOnce());
  EXPECT_EQ(Speed(car), 0.0f);
  EXPECT_TRUE(pump.triggers[0]->enabled()) << "pump 0 switches its colliders on for the car";
  const float stoppedAt = X(car);

  Seconds(0.6);
  EXPECT_NEAR(glm::distance(pump.nozzle->transform().position(), pump.reachPos->position()), 0.0f, 1e-4f)
      << "the nozzle jumped to the car";
  // One can is the boundary case: the gauge ends just under 0.1, and filling needs more than 0.1.
  Deliver(pump);
  Seconds(1.0);
  EXPECT_EQ(Gauge(car), 0.0f) << "one can leaves the pump just under a tenth";
  EXPECT_FLOAT_EQ(X(car), stoppedAt) << "the pump's collider ahead holds it";

  Deliver(pump);
  const int overATenth = FramesUntil([&] { return pump.fill->fillAmount() > 0.1f; });
  ASSERT_NE(overATenth, -1);
  // Read before the extra frame because the order of pump and car within a frame is not fixed
  // here: the car may have taken its first step in the frame the gauge crossed a tenth, or may
  // take it in the next.
  const bool startedAlready = Gauge(car) > 0.0f;
  Frames(1);
  EXPECT_TRUE(startedAlready || Gauge(car) > 0.0f) << "the fill starts within a frame";
  EXPECT_EQ(Bundles(), 0);
}

TEST_F(AI_ControllerTest, FillsInAHundredStepsThenPaysOneBundleForOneCanAndDrivesOn) {
  auto& pump = AddPump("Pump", kStopX);
  auto& car = AddCar("Car", 0.0f);
  LoadBuilt();
  Frames(1);
  // Both cans arrive before the car does, and the half second lets the gauge rise. The car then
  // finds fuel on arrival and need not wait.
  Deliver(pump);
  Deliver(pump);
  // A Ref can still be tested after its object is destroyed, which a plain pointer could not.
  const platform::Ref<GameObject> lastCan = pump.cans.back();
  Seconds(0.5);
  ASSERT_GT(pump.fill->fillAmount(), 0.2f);

  ASSERT_NE(DriveUntilStopped(car), -1);
  EXPECT_FLOAT_EQ(Gauge(car), 0.01f) << "the first step comes as the car stops";
  const float stoppedAt = X(car);
  const int paid = FramesUntil([&] { return !car.isStopped(); });
  EXPECT_EQ(paid, 100) << "one step a frame, as each wait is shorter than a frame";
  // Compared loosely because a hundred float additions of 0.01 need not come to exactly 1.
  EXPECT_GT(Gauge(car), 0.99f);
  EXPECT_FLOAT_EQ(X(car), stoppedAt);

  // Two cans were delivered and one was used, so the list and the index both come down to 1.
  EXPECT_EQ(pump.cans.size(), 1u);
  EXPECT_EQ(pump.currentIndex, 1);
  EXPECT_EQ(Bundles(), 1);
  // The marker rises one step for each bundle, so the next one would lie on top of this one.
  EXPECT_NEAR(cashPos->position().y, kCashStartY + game::GameManager::kRaiseStep, 1e-5f);
  EXPECT_FLOAT_EQ(Speed(car), kMoveSpeed);
  // The colliders have to be off by now, or the ray would go on holding the car at the pump.
  EXPECT_FALSE(pump.triggers[0]->enabled());
  // The destroyed can is looked for one frame later, once its removal has taken effect.
  Frames(1);
  EXPECT_FALSE(lastCan) << "the car used up the last can delivered";

  Seconds(0.6);
  EXPECT_GT(pump.fill->fillAmount(), 0.0999f);
  EXPECT_LT(pump.fill->fillAmount(), 0.1f) << "the gauge fell by a tenth";
  EXPECT_NEAR(glm::distance(pump.nozzle->transform().position(), pump.nozzleOrigin->position()), 0.0f, 1e-4f);
  EXPECT_GT(X(car), stoppedAt + 3.0f);
  EXPECT_EQ(Bundles(), 1) << "one fill pays once";
  EXPECT_FALSE(AnyFailureLogged()) << Lines();
}

TEST_F(AI_ControllerTest, TheBundleLiesWhereTheMarkerStoodWithNoTurn) {
  auto& pump = AddPump("Pump", kStopX);
  auto& car = AddCar("Car", 0.0f);
  // Turned on purpose, so a bundle that copied the marker's rotation would be caught.
  cashPos->SetEulerAngles({0.0f, 40.0f, 0.0f});
  // Setting the gauge by hand gives the car fuel at once, with no cans delivered.
  pump.fill->SetFillAmount(0.5f);
  LoadBuilt();
  ASSERT_NE(DriveUntilStopped(car), -1);
  ASSERT_NE(FramesUntil([&] { return Bundles() == 1; }), -1);
  for (GameObject* root : scene().Roots()) {
    if (root->name != "CashStack") continue;
    // The height is the marker's starting one: the bundle is placed first and the marker raised
    // after it.
    EXPECT_NEAR(glm::distance(root->transform().position(), platform::Vec3(-5.0f, kCashStartY, -8.0f)), 0.0f,
                1e-5f);
    // A w of 1 or -1 both mean no turn, hence the absolute value. The marker's 40 degrees would
    // give cos 20°, about 0.94.
    EXPECT_FLOAT_EQ(std::abs(root->transform().rotation().w), 1.0f);
  }
}

// What the car finds as the pump's last can when it pays.
struct LastCanCase {
  const char* name;
  bool delivered;  // one can lies on the pump, or the list is empty
  bool gone;       // the can was destroyed before the car paid
  // A live can is taken off, leaving 0 and 0. A destroyed one stays in the list as a dead entry
  // and the index stays with it, leaving 1 and 1. An empty list remains empty.
  std::size_t cansAfter;
  int indexAfter;
};

class LastCanTest : public AI_ControllerTest, public testing::WithParamInterface<LastCanCase> {};

TEST_P(LastCanTest, TheCarStillPaysAndOnlyALiveCanIsTakenOff) {
  const LastCanCase& c = GetParam();
  auto& pump = AddPump("Pump", kStopX);
  auto& car = AddCar("Car", 0.0f);
  LoadBuilt();
  Frames(1);
  if (c.delivered) Deliver(pump);
  // Destroys the object but leaves its entry in the pump's list, which is the state the car has to
  // cope with.
  if (c.gone) scene().Destroy(*pump.cans.back());
  // Fuel is set apart from the cans, so filling goes ahead in all three cases and just the payment
  // step differs.
  pump.fill->SetFillAmount(0.5f);
  ASSERT_NE(DriveUntilStopped(car), -1);
  ASSERT_NE(FramesUntil([&] { return !car.isStopped(); }), -1);
  EXPECT_EQ(Bundles(), 1);
  EXPECT_EQ(pump.cans.size(), c.cansAfter);
  EXPECT_EQ(pump.currentIndex, c.indexAfter);
  EXPECT_FLOAT_EQ(Speed(car), kMoveSpeed);
  EXPECT_FALSE(AnyFailureLogged()) << Lines();
}

INSTANTIATE_TEST_SUITE_P(Cans, LastCanTest,
                         testing::Values(LastCanCase{"Live", true, false, 0, 0},
                                         LastCanCase{"Gone", true, true, 1, 1},
                                         LastCanCase{"NoneListed", false, false, 0, 0}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(AI_ControllerTest, AFullOrPartlyFullCarDrivesThroughTheStopZone) {
  auto& pump = AddPump("Pump", kStopX);
  // Half full: a gauge that is not at zero is enough to make the car ignore the zone, even with a
  // pump there.
  auto& car = AddCar("Car", 0.0f, 0.5f);
  LoadBuilt();
  Seconds(3.0);
  EXPECT_GT(X(car), kStopX + 5.0f);
  EXPECT_FALSE(car.isStopped());
  EXPECT_TRUE(car.isOnce());
  // Passing through must not switch the colliders on, since they would hold a car that is not
  // being served.
  EXPECT_FALSE(pump.triggers[0]->enabled());
  EXPECT_FLOAT_EQ(Gauge(car), 0.5f);
}

TEST_F(AI_ControllerTest, UnFillEmptiesTheGaugeAndLeavesTheFlagsAndSpeed) {
  auto& car = AddCar("Car", 0.0f, 0.7f);
  UnFillZone("UnFill", 6.0f);
  LoadBuilt();
  ASSERT_NE(FramesUntil([&] { return Gauge(car) == 0.0f; }), -1);
  // Emptying alone does not make the car stop; the gauge is looked at when it reaches a stop zone.
  EXPECT_TRUE(car.isOnce());
  EXPECT_FLOAT_EQ(Speed(car), kMoveSpeed);
  EXPECT_FALSE(car.isStopped());
}

// Having stopped once, a car stops again only after it has queued behind another car.
TEST_F(AI_ControllerTest, AfterOneStopAnEmptyCarDrivesPastTheNextPumpUntilItHasQueued) {
  // Along the road: first pump at 10, emptying zone at 30, second pump at 50, the obstacle at 80
  // and third pump at 90. The obstacle stays off until the car is past the second pump, so that
  // nothing makes it queue earlier.
  auto& first = AddPump("First", kStopX);
  UnFillZone("UnFill", 30.0f);
  auto& second = AddPump("Second", 50.0f);
  auto& carAhead = Obstacle("Ahead", "Car", 80.0f);
  carAhead.SetEnabled(false);
  auto& third = AddPump("Third", 90.0f);
  auto& car = AddCar("Car", 0.0f);
  // All three pumps have fuel, so driving past the second one cannot be put down to an empty pump.
  for (auto* pump : {&first, &second, &third}) pump->fill->SetFillAmount(0.5f);
  LoadBuilt();
  ASSERT_NE(DriveUntilStopped(car), -1);
  ASSERT_NE(FramesUntil([&] { return !car.isStopped(); }), -1);
  ASSERT_NE(FramesUntil([&] { return Gauge(car) == 0.0f; }), -1) << "emptied on the way";
  EXPECT_FALSE(car.isOnce());

  // At 60 the car is well past the second pump and still short of about 73.75, where the ray first
  // reaches the obstacle.
  ASSERT_NE(FramesUntil([&] { return X(car) > 60.0f; }), -1);
  EXPECT_FALSE(car.isStopped());
  EXPECT_FALSE(second.triggers[0]->enabled());
  EXPECT_FLOAT_EQ(second.fill->fillAmount(), 0.5f) << "no fuel taken at the second pump";
  EXPECT_EQ(Bundles(), 1);

  carAhead.SetEnabled(true);
  ASSERT_NE(FramesUntil([&] { return Speed(car) == 0.0f; }), -1);
  EXPECT_TRUE(car.isOnce()) << "queueing re-arms it";
  // With the obstacle gone the car drives on, and its gauge is still empty, so the third pump is
  // the first place where both conditions for a stop hold again.
  carAhead.SetEnabled(false);
  ASSERT_NE(DriveUntilStopped(car), -1);
  EXPECT_NEAR(X(car) + kHalfLength, 90.0f, 0.2f);
}

// Two cars and one pump: the second waits behind the first, which re-arms it to stop.
TEST_F(AI_ControllerTest, ACarQueuedBehindOneAtThePumpStopsThereWhenItsTurnComes) {
  auto& pump = AddPump("Pump", kStopX);
  auto& front = AddCar("Front", 0.0f);
  auto& back = AddCar("Back", -9.0f);
  LoadBuilt();
  Frames(1);
  ASSERT_NE(DriveUntilStopped(front), -1);
  Seconds(2.0);
  EXPECT_EQ(Speed(back), 0.0f) << "queued behind the car at the pump";
  // The centres are more than one car length apart, so the two cars do not overlap.
  EXPECT_LT(X(back), X(front) - 2 * kHalfLength);
  EXPECT_TRUE(back.isOnce());

  // Two cans let the front car fill and leave one behind. That one shows just under a tenth, so
  // the second car stops but has to wait for another delivery.
  Deliver(pump);
  Deliver(pump);
  ASSERT_NE(FramesUntil([&] { return !front.isStopped(); }), -1);
  ASSERT_NE(DriveUntilStopped(back), -1) << "its turn at the pump";
  EXPECT_NEAR(X(back) + kHalfLength, kStopX, 0.2f);
  Seconds(1.0);
  EXPECT_EQ(Gauge(back), 0.0f) << "the one can left shows just under a tenth";
  Deliver(pump);
  ASSERT_NE(FramesUntil([&] { return !back.isStopped(); }), -1);
  EXPECT_EQ(Bundles(), 2);
  // Three cans were delivered and the two cars used one each, which leaves 1.
  EXPECT_EQ(pump.currentIndex, 1);
}

// Whether the pump's colliders hold a car depends on its id and on how the scene left them.
struct TriggerCase {
  const char* name;
  int id;
  bool onAtStart;
  // Pump 0 goes from off to on. Pump 1 keeps what the scene gave it, so off stays off and on stays
  // on.
  bool onWhileFilling;
};

class PumpTriggerTest : public AI_ControllerTest, public testing::WithParamInterface<TriggerCase> {};

TEST_P(PumpTriggerTest, OnlyPumpZeroSwitchesItsCollidersOnAndEveryPumpSwitchesThemOff) {
  const TriggerCase& c = GetParam();
  auto& pump = AddPump("Pump", kStopX, c.id);
  pump.triggers[0]->SetEnabled(c.onAtStart);
  auto& car = AddCar("Car", 0.0f);
  pump.fill->SetFillAmount(0.5f);
  LoadBuilt();
  ASSERT_NE(DriveUntilStopped(car), -1);
  // About halfway through the hundred steps, so the colliders are looked at while the fill is
  // still running.
  Frames(50);
  EXPECT_EQ(pump.triggers[0]->enabled(), c.onWhileFilling);
  ASSERT_NE(FramesUntil([&] { return !car.isStopped(); }), -1);
  // Expected in every case, including the one whose colliders were on from the start.
  EXPECT_FALSE(pump.triggers[0]->enabled());
}

INSTANTIATE_TEST_SUITE_P(Pumps, PumpTriggerTest,
                         testing::Values(TriggerCase{"ZeroOff", 0, false, true},
                                         TriggerCase{"OneOff", 1, false, false},
                                         TriggerCase{"OneOn", 1, true, true}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// Nothing ahead of the pump: the ray sends the car on, and it pays at that pump on the way.
TEST_F(AI_ControllerTest, ACarThatNothingHoldsDrivesOffWhileFillingAndStillPaysThatPump) {
  // With id 1 the pump leaves its colliders off, so the ray finds nothing and sets the speed again
  // soon after the stop.
  auto& pump = AddPump("Pump", kStopX, 1);
  auto& car = AddCar("Car", 0.0f);
  pump.fill->SetFillAmount(0.5f);
  LoadBuilt();
  ASSERT_NE(DriveUntilStopped(car), -1);
  const float stoppedAt = X(car);
  Frames(2);
  EXPECT_FLOAT_EQ(Speed(car), kMoveSpeed);
  // isStopped follows the fill and not the wheels: it stays true while the car is already moving
  // and turns false when the car has paid. A wait for the end of a fill can rely on it, a check
  // for standing still needs Speed.
  EXPECT_TRUE(car.isStopped()) << "still filling";
  ASSERT_NE(FramesUntil([&] { return !car.isStopped(); }), -1);
  EXPECT_GT(X(car), stoppedAt + 5.0f);
  EXPECT_EQ(Bundles(), 1);
  Seconds(0.5);
  // The gauge started at 0.5 and a fill costs a tenth, so about 0.4 is left at the pump the car
  // has already driven away from.
  EXPECT_LT(pump.fill->fillAmount(), 0.41f);
}

TEST_F(AI_ControllerTest, AStopZoneWithoutAPumpIsLoggedAndTheCarDrivesOnReadyForTheNextOne) {
  // This layer keeps the zone out of the ray's way, so entering it is the one effect it has on the
  // car.
  Zone("Stray", "Stop", 5.0f).layer = platform::Layer::IgnoreRaycast;
  auto& pump = AddPump("Pump", 20.0f);
  auto& car = AddCar("Car", 0.0f);
  pump.fill->SetFillAmount(0.5f);
  LoadBuilt();
  // Past the stray zone at 5, so whatever the car does on entering it has already happened.
  ASSERT_NE(FramesUntil([&] { return X(car) > 8.0f; }), -1);
  EXPECT_TRUE(AnyFailureLogged());
  // The failed stop must not use up the car's one stop, or it would drive past the real pump at
  // 20.
  EXPECT_TRUE(car.isOnce());
  EXPECT_FLOAT_EQ(Speed(car), kMoveSpeed);
  ASSERT_NE(DriveUntilStopped(car), -1);
  EXPECT_NEAR(X(car) + kHalfLength, 20.0f, 0.2f);
}

}  // namespace
