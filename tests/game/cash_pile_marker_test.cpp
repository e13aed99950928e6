// The pile marker: where paying cars put the next bundle, and how collecting moves it.
#include <gtest/gtest.h>

#include "game/core/game_manager.h"
#include "support/host_fixture.h"

namespace {

constexpr float kStartY = 0.5f;

class CashPileMarkerTest : public testing_support::HostFixture {
 protected:
  CashPileMarkerTest() {
    auto next = host().NewScene();
    platform::GameObject& marker = next->CreateObject("CashPos");
    marker.transform().SetPosition({3.0f, kStartY, -2.0f});
    marker.transform().SetEulerAngles({0.0f, 30.0f, 0.0f});
    manager = &next->CreateObject("Managers").AddComponent<game::GameManager>();
    manager->cashPos = marker.transform();
    host().LoadScene(std::move(next));
    Frames(1);
  }
  float Height() const { return manager->cashPos->position().y; }

  game::GameManager* manager;
};

TEST_F(CashPileMarkerTest, PlacingRaisesByOneStepAndKeepsTheRestOfThePose) {
  const platform::Quat rotation = manager->cashPos->rotation();
  std::vector<float> placedAt;
  for (int i = 0; i < 3; ++i) {
    placedAt.push_back(Height());
    manager->RaiseCashPos();
  }
  EXPECT_FLOAT_EQ(placedAt[0], kStartY);
  EXPECT_FLOAT_EQ(placedAt[1], kStartY + 0.166f);
  EXPECT_FLOAT_EQ(placedAt[2], kStartY + 2 * 0.166f);
  EXPECT_FLOAT_EQ(manager->cashPos->position().x, 3.0f);
  EXPECT_FLOAT_EQ(manager->cashPos->position().z, -2.0f);
  EXPECT_FLOAT_EQ(std::abs(glm::dot(manager->cashPos->rotation(), rotation)), 1.0f);
}

TEST_F(CashPileMarkerTest, CollectingOneOfThreeLowersByTheLargerStep) {
  for (int i = 0; i < 3; ++i) manager->RaiseCashPos();
  manager->DecreaseCashPos();
  EXPECT_NEAR(Height(), kStartY + 3 * 0.166f - 0.33f, 1e-5f);
  EXPECT_GT(Height(), kStartY + 0.166f) << "just above one raising step";
}

// Collecting lowers twice as fast as placing raises; without the floor a busy pile would sink
// into the ground and its bundles would be out of reach.
TEST_F(CashPileMarkerTest, NeverSinksBelowWhereTheSceneItPut) {
  for (int round = 0; round < 12; ++round) {
    manager->RaiseCashPos();
    manager->DecreaseCashPos();
    EXPECT_GE(Height(), kStartY);
  }
  EXPECT_FLOAT_EQ(Height(), kStartY);
  for (int i = 0; i < 4; ++i) manager->RaiseCashPos();
  manager->DecreaseCashPos();
  EXPECT_NEAR(Height(), kStartY + 4 * 0.166f - 0.33f, 1e-5f) << "above the floor both steps stay as they are";
}

}  // namespace
