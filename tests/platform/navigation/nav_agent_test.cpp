// Navigation agents walking headless with the fixed step: round obstacles with their radius clear,
// within their speed and acceleration, to a new destination when it changes, to the closest point
// when the destination cannot be reached, and the same way on every run.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "platform/core/game_object.h"
#include "platform/navigation/nav_agent.h"
#include "platform/navigation/nav_surface.h"
#include "support/host_fixture.h"

namespace {

using platform::GameObject;
using platform::NavAgent;
using platform::NavBox;
using platform::NavFootprint;
using platform::NavSurface;
using platform::Vec2;
using platform::Vec3;

// Distance on the ground from p to an unturned box.
float Clearance(const Vec3& p, const NavBox& box) {
  return glm::length(glm::max(glm::abs(Vec2(p.x, p.z) - box.center) - box.halfSize, Vec2(0.0f)));
}

Vec2 Ground(const Vec3& p) {
  return {p.x, p.z};
}

// A 40 m square of ground with a wall across the middle, along z.
const NavBox kWall{.center = {0, 0}, .halfSize = {0.5f, 6}};

class NavAgentTest : public testing_support::HostFixture {
 protected:
  NavSurface& Surface(std::vector<NavFootprint> footprints) {
    auto& surface = scene().CreateObject("Ground").AddComponent<NavSurface>();
    surface.size = {40, 0, 40};
    surface.SetFootprints(std::move(footprints));
    return surface;
  }
  NavAgent& Agent(const Vec3& at, const std::string& name = "Worker") {
    GameObject& object = scene().CreateObject(name);
    object.transform().SetPosition(at);
    auto& agent = object.AddComponent<NavAgent>();
    agent.speed = 3;
    agent.acceleration = 8;
    agent.radius = 0.5f;
    return agent;
  }
};

TEST_F(NavAgentTest, ReachesAGoalRoundAWallWithinItsSpeedAndAcceleration) {
  Surface({kWall});
  NavAgent& agent = Agent({-8, 0.5f, 0});
  const Vec3 goal{8, 0, 1};
  agent.SetDestination(goal);
  ASSERT_TRUE(agent.hasPath());
  EXPECT_FALSE(agent.pathPartial());
  const float planned = agent.remainingDistance();
  EXPECT_GT(planned, glm::distance(Ground(agent.transform().position()), Ground(goal)) + 1.0f)
      << "goes round";

  Vec3 last = agent.transform().position();
  float lastSpeed = 0;
  int frames = 0;
  for (; frames < 60 * 20 && glm::distance(Ground(last), Ground(goal)) > 1e-4f; ++frames) {
    Frames(1);
    const Vec3 now = agent.transform().position();
    const float step = glm::distance(now, last);
    ASSERT_GE(Clearance(now, kWall), 0.5f - 1e-3f) << "frame " << frames;
    // A step round a corner covers less ground than the walk along the path.
    ASSERT_LE(step, agent.currentSpeed() * kDt + 1e-5f) << "frame " << frames;
    ASSERT_LE(agent.currentSpeed(), 3);
    ASSERT_LE(agent.currentSpeed() - lastSpeed, 8 * kDt + 1e-5f) << "frame " << frames;
    ASSERT_EQ(now.y, 0.5f);
    last = now;
    lastSpeed = agent.currentSpeed();
  }
  EXPECT_LT(glm::distance(Ground(last), Ground(goal)), 1e-4f);
  EXPECT_GE(frames * kDt, planned / 3);
  EXPECT_LT(frames * kDt, planned / 3 + 1.0f) << "speeds up and brakes within a second all told";
  EXPECT_EQ(agent.remainingDistance(), 0);
  Frames(1);
  EXPECT_EQ(agent.currentSpeed(), 0);
  // Faces the way its last leg went.
  const Vec2 leg = glm::normalize(agent.corners().back() - agent.corners()[agent.corners().size() - 2]);
  const Vec3 forward = agent.transform().forward();
  EXPECT_GT(glm::dot(Vec2(forward.x, forward.z), leg), 0.99f);
}

// Sets its agent's destination every frame, as a worker's routine does while it stays in a zone.
struct Insistent : platform::Behaviour<Insistent> {
  static constexpr std::string_view kTypeName = "Insistent";
  Vec3 destination{0.0f};
  void Update() override { gameObject().GetComponent<NavAgent>()->SetDestination(destination); }
};

TEST_F(NavAgentTest, TheSameDestinationAgainChangesNothingAndANewOneIsWalkedTo) {
  Surface({kWall});
  NavAgent& once = Agent({-8, 0, 0}, "Once");
  NavAgent& repeated = Agent({-8, 0, 0}, "Repeated");
  const Vec3 goal{8, 0, 0};
  once.SetDestination(goal);
  repeated.gameObject().AddComponent<Insistent>().destination = goal;
  repeated.SetDestination(goal);
  for (int i = 0; i < 120; ++i) {
    Frames(1);
    ASSERT_EQ(once.transform().position(), repeated.transform().position()) << "frame " << i;
  }
  const Vec3 other{-6, 0, 9};
  repeated.gameObject().GetComponent<Insistent>()->destination = other;
  Seconds(15);
  EXPECT_LT(glm::distance(repeated.transform().position(), other), 1e-4f);
  EXPECT_LT(glm::distance(once.transform().position(), goal), 1e-4f);
}

TEST_F(NavAgentTest, StopsShortByTheStoppingDistanceAlongThePath) {
  Surface({});
  NavAgent& agent = Agent({0, 0, 0});
  agent.stoppingDistance = 2;
  agent.SetDestination({10, 0, 0});
  Seconds(6);
  EXPECT_NEAR(agent.transform().position().x, 8, 1e-3f);
  EXPECT_NEAR(agent.remainingDistance(), 2, 1e-3f);
  EXPECT_EQ(agent.currentSpeed(), 0);
}

TEST_F(NavAgentTest, ADestinationInsideAnObstacleTakesItToTheClosestPoint) {
  const NavBox block{.center = {5, 0}, .halfSize = {1, 1}};
  Surface({block});
  NavAgent& agent = Agent({-5, 0, 0});
  agent.SetDestination({5.3f, 0, 0});
  EXPECT_TRUE(agent.pathPartial());
  Seconds(8);
  const Vec3 end = agent.transform().position();
  EXPECT_GE(Clearance(end, block), 0.5f);
  // Just off the nearer, far face: a metre less 0.3, plus radius, half a cell's diagonal and a cell.
  EXPECT_GT(end.x, 6);
  EXPECT_LT(glm::distance(Ground(end), Vec2(5.3f, 0)), 0.7f + 0.5f + 0.18f + 0.25f);
  EXPECT_EQ(agent.remainingDistance(), 0);
}

TEST_F(NavAgentTest, WithoutASurfaceItWalksStraightAndSaysSoOnce) {
  NavAgent& agent = Agent({0, 0, 0});
  agent.SetDestination({3, 0, 4});
  agent.SetDestination({3, 0, -4});
  Seconds(4);
  EXPECT_LT(glm::distance(agent.transform().position(), Vec3(3, 0, -4)), 1e-4f);
  EXPECT_EQ(log().Count("NavAgent on Worker: no usable NavSurface in the scene; walking straight"), 1u);
}

TEST_F(NavAgentTest, MovedAwayItPlansAgainFromWhereItIs) {
  Surface({kWall});
  NavAgent& agent = Agent({-8, 0, 0});
  agent.SetDestination({-3, 0, 0});
  Seconds(0.5);
  // Now on the far side of the wall: walking on towards the old corner would cross it.
  agent.transform().SetPosition({4, 0, 0});
  for (int i = 0; i < 60 * 15; ++i) {
    Frames(1);
    ASSERT_GE(Clearance(agent.transform().position(), kWall), 0.5f - 1e-3f) << "frame " << i;
  }
  EXPECT_LT(glm::distance(agent.transform().position(), Vec3(-3, 0, 0)), 1e-4f);
}

TEST_F(NavAgentTest, BadValuesAreRefusedOrLoggedAndNeverSpreadNaN) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  Surface({kWall});
  NavAgent& agent = Agent({-8, 0, 0});
  agent.SetDestination({kNaN, 0, 0});
  EXPECT_FALSE(agent.hasPath());
  EXPECT_EQ(
      log().Count("NavAgent on Worker: destination (nan, 0, 0) is not a finite position; kept the old one"),
      1u);

  NavAgent& lost = Agent({-8, 0, 2}, "Lost");
  lost.radius = kNaN;
  lost.speed = kNaN;
  lost.acceleration = kNaN;
  lost.SetDestination({8, 0, 2});
  EXPECT_EQ(log().Count("NavAgent on Lost: radius nan is not a size; planning with 0"), 1u);
  Seconds(1);
  EXPECT_EQ(lost.transform().position(), Vec3(-8, 0, 2)) << "no speed, no walk";
  lost.speed = 3;
  Seconds(12);
  EXPECT_LT(glm::distance(lost.transform().position(), Vec3(8, 0, 2)), 1e-4f);
}

// One whole run in a host of its own, for comparing runs.
std::vector<Vec3> RunOnce() {
  platform::Log log([](std::string_view) {});
  platform::Host host(log);
  auto& surface = host.scene().CreateObject("Ground").AddComponent<NavSurface>();
  surface.size = {40, 0, 40};
  surface.SetFootprints({kWall, platform::NavRound{.a = {4, 3}, .b = {4, 3}, .radius = 1.5f}});
  GameObject& worker = host.scene().CreateObject("Worker");
  worker.transform().SetPosition({-8, 0, 0.3f});
  auto& agent = worker.AddComponent<NavAgent>();
  agent.SetDestination({7, 0, 4.5f});
  std::vector<Vec3> positions;
  for (int i = 0; i < 400; ++i) {
    host.RunFrame(1.0f / 60.0f);
    positions.push_back(worker.transform().position());
    if (i == 200) agent.SetDestination({-5, 0, -7});
  }
  return positions;
}

TEST(NavAgentRuns, TheSameRunTwiceGivesBitIdenticalPositions) {
  EXPECT_EQ(RunOnce(), RunOnce());
}

}  // namespace
