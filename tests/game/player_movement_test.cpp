// The worker under the joystick: speed, facing, the run animation, and walls.
#include <gtest/gtest.h>

#include "player_scene.h"

namespace {

using game_testing::PlayerScene;
using platform::Vec2;
using platform::Vec3;

class PlayerMovementTest : public PlayerScene {
 protected:
  void SetUp() override { Load(); }
};

struct Push {
  const char* name;
  Vec2 stick;
  Vec3 velocity;  // horizontal parts; the physics keeps the vertical one
};

class PlayerVelocityTest : public PlayerMovementTest, public testing::WithParamInterface<Push> {};

// speed 250 at a physics step of 0.02 s is 5 units a second at full deflection. The joystick is
// read after the physics steps of a frame, so a push moves the worker from the next step on.
TEST_P(PlayerVelocityTest, IsSpeedTimesTheStepAlongTheWorldAxes) {
  Step(Stick(GetParam().stick));
  const Vec3 before = Position();
  for (int i = 0; i < 50; ++i) Step(Stick(GetParam().stick));
  EXPECT_NEAR(Position().x - before.x, GetParam().velocity.x, 1e-3f);
  EXPECT_NEAR(Position().z - before.z, GetParam().velocity.z, 1e-3f);
  EXPECT_NEAR(Position().y, before.y, 1e-4f) << "the ground holds it";
}

INSTANTIATE_TEST_SUITE_P(Pushes, PlayerVelocityTest,
                         testing::Values(Push{"Right", {1.0f, 0.0f}, {5.0f, 0.0f, 0.0f}},
                                         Push{"Up", {0.0f, 1.0f}, {0.0f, 0.0f, 5.0f}},
                                         Push{"Diagonal", {-0.6f, 0.8f}, {-3.0f, 0.0f, 4.0f}},
                                         Push{"Gentle", {0.06f, 0.07f}, {0.3f, 0.0f, 0.35f}},
                                         Push{"Released", {0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}}),
                         [](const auto& paramInfo) { return paramInfo.param.name; });

TEST_F(PlayerMovementTest, FacesAgainstItsTravelAndRunsWhilePushed) {
  Frames(2, Stick({1.0f, 0.0f}));
  EXPECT_NEAR(glm::distance(Facing(), Vec3(1.0f, 0.0f, 0.0f)), 0.0f, 1e-4f)
      << "the model's face is its -Z side";
  EXPECT_TRUE(animator->GetBool("Run"));

  Frames(2);
  EXPECT_FALSE(animator->GetBool("Run"));
  EXPECT_NEAR(glm::distance(Facing(), Vec3(1.0f, 0.0f, 0.0f)), 0.0f, 1e-4f) << "releasing keeps the facing";
  EXPECT_FLOAT_EQ(rb->velocity.x, 0.0f);
}

TEST_F(PlayerMovementTest, AGentleDeflectionCreepsWithoutTurningOrRunning) {
  const Vec3 facing = Facing();
  const Vec3 before = Position();
  Frames(30, Stick({0.06f, 0.07f}));
  EXPECT_GT(Position().x, before.x);
  EXPECT_NEAR(glm::distance(Facing(), facing), 0.0f, 1e-5f);
  EXPECT_FALSE(animator->GetBool("Run"));
}

// The facing follows the direction of the last physics step, and turns by frame time x 100 of
// the way, all of it from a frame of 0.01 s on.
TEST_F(PlayerMovementTest, TurnsTowardsTheLastStepsDirectionByAClampedFactor) {
  Step(Stick({0.0f, 1.0f}));  // the step ran on last frame's stick: nothing to face yet
  EXPECT_NEAR(glm::distance(Facing(), Vec3(0.0f, 0.0f, -1.0f)), 0.0f, 1e-4f);
  EXPECT_TRUE(animator->GetBool("Run"));
  Step(Stick({0.0f, 1.0f}));
  ASSERT_NEAR(glm::distance(Facing(), Vec3(0.0f, 0.0f, 1.0f)), 0.0f, 1e-4f);

  host().RunFrame(0.015f, Stick({1.0f, 0.0f}));  // no physics step: the old direction holds
  EXPECT_NEAR(glm::distance(Facing(), Vec3(0.0f, 0.0f, 1.0f)), 0.0f, 1e-4f);

  host().RunFrame(0.005f, Stick({1.0f, 0.0f}));  // a step now, and half of the turn
  const Vec3 halfway = glm::normalize(Vec3(1.0f, 0.0f, 1.0f));
  EXPECT_NEAR(glm::distance(Facing(), halfway), 0.0f, 1e-3f);
}

TEST_F(PlayerMovementTest, SlidesAlongAWallAndNeverPassesIt) {
  auto next = [&](platform::Scene& s) {
    platform::GameObject& wall = s.CreateObject("Wall");
    wall.transform().SetPosition({3.0f, 1.0f, 0.0f});
    wall.AddComponent<platform::BoxCollider>().SetSize({1.0f, 2.0f, 40.0f});
  };
  Load({}, next);
  const float wallFace = 2.5f;
  const Vec3 start = Position();
  for (int i = 0; i < 180; ++i) {
    Frames(1, Stick({0.8f, 0.6f}));
    ASSERT_LE(Position().x + 0.4f, wallFace + 0.01f) << "frame " << i;
  }
  EXPECT_GT(Position().x + 0.4f, wallFace - 0.2f) << "it walks up to the wall";
  EXPECT_GT(Position().z - start.z, 2.5f) << "and slides along it";
  EXPECT_NEAR(Position().y, start.y, 0.05f) << "on the ground";
}

}  // namespace
