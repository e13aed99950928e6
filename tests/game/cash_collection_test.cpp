// Walking over cash bundles: each flies to the worker for 0.3 s and then pays 10, shown and stored.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "player_scene.h"

namespace {

using game_testing::PlayerScene;
using platform::GameObject;
using platform::Ref;
using platform::Vec3;
using testing::HasSubstr;

// The tests tell a touch from a payment by two signs: the pile marker drops when the worker
// touches a bundle, while the balance changes only when the flight ends.
class CashCollectionTest : public PlayerScene {
 protected:
  // Walks up the pile until the first bundle is touched, then lets go of the stick.
  void WalkUntilTouched() {
    // An exact comparison works because the marker holds still until a pick-up. A marker already
    // on its floor could not drop, so the pile must be raised before this is called.
    const float before = game->cashPos->position().y;
    for (int i = 0; i < 120 && game->cashPos->position().y == before; ++i) Frames(1, Stick({0.0f, 1.0f}));
    ASSERT_NE(game->cashPos->position().y, before) << "the worker never reached the pile";
  }
};

TEST_F(CashCollectionTest, ABundlePaysTenWhenItsFlightEnds) {
  Load();
  // Three raises of 0.166 lift the marker by 0.498, more than the 0.33 a pick-up takes off, so the
  // whole drop shows instead of being cut short at the floor.
  for (int i = 0; i < 3; ++i) game->RaiseCashPos();
  const Ref<GameObject> bundle = PlaceBundle();
  const float marker = game->cashPos->position().y;
  WalkUntilTouched();
  EXPECT_NEAR(game->cashPos->position().y, marker - 0.33f, 1e-5f) << "the marker goes down at once";
  EXPECT_EQ(ui->cashAmount, 1000) << "the balance waits for the flight";

  const Vec3 start = bundle->transform().position();
  const Vec3 target = Position() + Vec3(0.0f, 0.2f, 0.0f);
  // Half of the 0.3 s flight: the bundle must be nearer but not yet paid. The 0.2 s that follow
  // bring the total to 0.35 s, just past the arrival.
  Seconds(0.15);
  EXPECT_LT(glm::distance(bundle->transform().position(), target), glm::distance(start, target));
  EXPECT_EQ(ui->cashAmount, 1000);
  Seconds(0.2);
  EXPECT_EQ(ui->cashAmount, 1010);
  EXPECT_EQ(cashText->text, "1010");
  EXPECT_EQ(settings.GetInt("CashAmount"), 1010);
  // The reference turns false once its object is destroyed.
  EXPECT_FALSE(bundle);
}

// The worker steps out of the flying bundle and back into it before it arrives.
TEST_F(CashCollectionTest, ABundleTouchedAgainOnItsFlightPaysOnce) {
  Load();
  for (int i = 0; i < 3; ++i) game->RaiseCashPos();
  const Ref<GameObject> bundle = PlaceBundle();
  const float marker = game->cashPos->position().y;
  WalkUntilTouched();
  const Vec3 touched = Position();
  player->transform().SetPosition(touched + Vec3(0.0f, 0.0f, -3.0f));
  // A step between the two moves lets the physics see the worker outside the bundle; without it
  // the return would not count as a second touch.
  Step();
  player->transform().SetPosition(bundle->transform().position() - Vec3(0.0f, 0.2f, 0.0f));
  Step();
  // Long enough for a flight begun at the second touch to end as well, so a double payment would
  // show as 1020.
  Seconds(0.5);
  EXPECT_EQ(ui->cashAmount, 1010);
  EXPECT_NEAR(game->cashPos->position().y, marker - 0.33f, 1e-5f) << "the marker went down once";
  EXPECT_FALSE(bundle);
}

TEST_F(CashCollectionTest, WalkingOverARowOfBundlesPaysTenForEach) {
  Load();
  std::vector<Ref<GameObject>> row;
  for (int i = 0; i < 5; ++i) {
    // These bundles are set down directly at z 2, 3.5, 5, 6.5 and 8, far enough apart to be
    // reached one after another.
    row.emplace_back(scene().Instantiate(*scene().FindTemplate("CashStack"), {0.0f, 0.1f, 2.0f + 1.5f * i}));
  }
  int seen = 1000;
  for (int i = 0; i < 150; ++i) {
    Frames(1, Stick({0.0f, 1.0f}));
    // Comparing with the frame before catches a jump of 20 as well as any fall, which the final
    // total alone could hide.
    ASSERT_TRUE(ui->cashAmount == seen || ui->cashAmount == seen + 10) << "one bundle at a time";
    seen = ui->cashAmount;
  }
  // The last bundle may still be flying when the walk ends.
  Seconds(0.5);
  EXPECT_EQ(ui->cashAmount, 1050);
  EXPECT_EQ(cashText->text, "1050");
  EXPECT_EQ(settings.GetInt("CashAmount"), 1050);
  for (const auto& bundle : row) EXPECT_FALSE(bundle);
}

TEST_F(CashCollectionTest, APileOfThreeIsCollectedWholeAndTheMarkerStopsAtItsStart) {
  Load();
  for (int i = 0; i < 3; ++i) PlaceBundle();
  WalkUntilTouched();
  Seconds(1.0);
  EXPECT_EQ(ui->cashAmount, 1030);
  // Three drops of 0.33 come to 0.99, while three raises add only 0.498, so the marker must end
  // exactly on its floor.
  EXPECT_FLOAT_EQ(game->cashPos->position().y, kCashPileY);
  const GameObject& next = PlaceBundle();
  EXPECT_FLOAT_EQ(next.transform().position().y, kCashPileY) << "the next car's bundle lands on the ground";
}

// Cars keep paying while the worker is away: after some twenty seconds the top bundles stand
// nearly 3 m up, far above the worker's head, and walking onto the pile still takes every one.
TEST_F(CashCollectionTest, APileGrownAboveTheWorkersHeadIsCollectedWholeByWalkingOntoIt) {
  Load();
  std::vector<Ref<GameObject>> pile;
  for (int i = 0; i < 18; ++i) pile.emplace_back(PlaceBundle());
  ASSERT_GT(pile.back()->transform().position().y, 2.8f);
  Seconds(20.0);
  WalkUntilTouched();
  Seconds(1.0);
  EXPECT_EQ(ui->cashAmount, 1180);
  for (const auto& bundle : pile) EXPECT_FALSE(bundle) << "a bundle was left on the pile";
  EXPECT_FLOAT_EQ(game->cashPos->position().y, kCashPileY) << "the marker keeps its steps and its floor";
  const GameObject& next = PlaceBundle();
  EXPECT_FLOAT_EQ(next.transform().position().y, kCashPileY);
}

TEST_F(CashCollectionTest, WithoutTheGameManagerTheBundleStaysAndPlayGoesOn) {
  Load({.gameManager = false});
  const Ref<GameObject> bundle = scene().Instantiate(*scene().FindTemplate("CashStack"), {0.0f, 0.1f, 2.0f});
  // Without the game manager the pick-up fails before the flight begins, so the bundle must not
  // have moved at all.
  const Vec3 spot = bundle->transform().position();
  Seconds(1.0, Stick({0.0f, 1.0f}));
  EXPECT_THAT(log().lines(), testing::Contains(HasSubstr("PlayerController")));
  ASSERT_TRUE(bundle);
  EXPECT_EQ(bundle->transform().position(), spot);
  EXPECT_EQ(ui->cashAmount, 1000);
  EXPECT_GT(Position().z, 4.0f) << "the worker walks on";
}

// The steps run in the order marker, flight, payment, removal. A failure at the payment therefore
// leaves the marker lowered and the bundle in the scene.
TEST_F(CashCollectionTest, WithoutTheUiManagerTheFlightEndsUnpaidAndPlayGoesOn) {
  Load({.uiManager = false});
  for (int i = 0; i < 3; ++i) game->RaiseCashPos();
  const Ref<GameObject> bundle = PlaceBundle();
  const float marker = game->cashPos->position().y;
  WalkUntilTouched();
  Seconds(1.0);
  EXPECT_NEAR(game->cashPos->position().y, marker - 0.33f, 1e-5f) << "what the handling did first stays";
  EXPECT_THAT(log().lines(), testing::Contains(HasSubstr("PlayerController")));
  EXPECT_TRUE(bundle) << "the bundle is only destroyed after it has paid";
  EXPECT_FALSE(settings.HasKey("CashAmount"));
  // Walking off sideways shows that the controller still handles input after the logged failure.
  Seconds(1.0, Stick({1.0f, 0.0f}));
  EXPECT_GT(Position().x, 4.0f);
}

// A work zone's flag set before a failing cash pick-up stays set.
TEST_F(CashCollectionTest, AFailedPickUpKeepsAFlagAlreadySet) {
  Load({.gameManager = false}, [](platform::Scene& s) {
    GameObject& zone = s.CreateObject("Pump");
    zone.tag = "PickNormalCans";
    zone.transform().SetPosition({0.0f, 1.0f, 1.0f});
    auto& volume = zone.AddComponent<platform::BoxCollider>();
    // Centred on z 1, the zone reaches from z -2 to 4, so the bundle at z 1.5 is touched while the
    // worker is still inside.
    volume.SetSize({6.0f, 2.0f, 6.0f});
    volume.SetIsTrigger(true);
  });
  ASSERT_TRUE(player->isColliding());
  // The bundle appears only once the flag is known to be set, so the failure cannot come first.
  scene().Instantiate(*scene().FindTemplate("CashStack"), {0.0f, 0.1f, 1.5f});
  Seconds(0.5, Stick({0.0f, 1.0f}));
  EXPECT_THAT(log().lines(), testing::Contains(HasSubstr("PlayerController")));
  EXPECT_TRUE(player->isColliding());
}

}  // namespace
