// Path followers driving round a road of scene points with the fixed step: steady speed that can
// change at any time, facing along the road with the model's offset, wrapping, and too few points.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/core/game_object.h"
#include "platform/navigation/path_follower.h"
#include "support/host_fixture.h"

namespace {

using platform::GameObject;
using platform::PathFollower;
using platform::Vec3;

// A loop road: two long straights, bends of uneven spacing.
const std::vector<Vec3> kRoad = {{0, 0, 0},  {12, 0, 0},  {16, 0, 1}, {18, 0, 5},
                                 {16, 0, 9}, {12, 0, 10}, {0, 0, 10}, {-3, 0, 5}};

class PathFollowerTest : public testing_support::HostFixture {
 protected:
  PathFollower& Car(const Vec3& at, bool closed = true, const std::vector<Vec3>& roadPoints = kRoad) {
    GameObject& road = scene().CreateObject("Road");
    GameObject& car = scene().CreateObject("Car");
    car.transform().SetPosition(at);
    auto& follower = car.AddComponent<PathFollower>();
    for (std::size_t i = 0; i < roadPoints.size(); ++i) {
      GameObject& point = scene().CreateObject("P" + std::to_string(i), &road);
      point.transform().SetPosition(roadPoints[i]);
      follower.points.emplace_back(point.transform());
    }
    follower.closed = closed;
    return follower;
  }
};

TEST_F(PathFollowerTest, KeepsItsSpeedAndWrapsRoundTheLoop) {
  PathFollower& car = Car(kRoad[0]);
  Frames(1);
  ASSERT_TRUE(car.path().Valid());
  const float length = car.path().Length();
  Vec3 last = car.transform().position();
  float lastDistance = car.distance();
  int laps = 0;
  for (int i = 0; i < static_cast<int>(1.5f * length / (5 * kDt)); ++i) {
    Frames(1);
    const Vec3 now = car.transform().position();
    ASSERT_NEAR(glm::distance(now, last), 5 * kDt, 0.01f * 5 * kDt) << "frame " << i;
    ASSERT_GE(car.distance(), 0);
    ASSERT_LT(car.distance(), length);
    if (car.distance() < lastDistance) ++laps;
    last = now;
    lastDistance = car.distance();
  }
  EXPECT_EQ(laps, 1);
}

TEST_F(PathFollowerTest, SpeedSetAtRunTimeTakesEffectAtOnce) {
  PathFollower& car = Car(kRoad[0]);
  Frames(10);
  car.speed = 0;
  const Vec3 parked = car.transform().position();
  Frames(10);
  EXPECT_EQ(car.transform().position(), parked);
  car.speed = -5;
  const float before = car.distance();
  Frames(1);
  EXPECT_NEAR(car.distance(), before - 5 * kDt, 1e-4f);
}

// A standing car is not put on the road again each frame, but anything that moves it, or what
// it hangs from, or a new offset, has it put back where its distance says, as a moving one is.
TEST_F(PathFollowerTest, AStandingCarIsPutBackWhenSomethingElseMovesIt) {
  GameObject& holder = scene().CreateObject("Holder");
  PathFollower& car = Car(kRoad[0]);
  car.transform().SetParent(&holder.transform());
  Frames(10);
  car.speed = 0;
  Frames(1);
  const Vec3 parked = car.transform().position();
  const platform::Quat facing = car.transform().rotation();
  const std::uint64_t stamp = car.transform().poseStamp();
  Frames(5);
  EXPECT_EQ(car.transform().poseStamp(), stamp) << "left alone while it stands";

  const struct {
    const char* name;
    std::function<void()> move;
  } moves[] = {
      {"its own position",
       [&] {
         car.transform().SetPosition({50, 3, 50});
       }},
      {"its own rotation",
       [&] {
         car.transform().SetEulerAngles({0, 33, 0});
       }},
      {"the object it hangs from",
       [&] { holder.transform().SetPosition(holder.transform().position() + Vec3(4, 0, 0)); }},
  };
  for (const auto& m : moves) {
    m.move();
    Frames(1);
    EXPECT_EQ(car.transform().position(), parked) << m.name;
    EXPECT_EQ(car.transform().rotation(), facing) << m.name;
  }
  car.rotationOffset = {0, -90, 0};
  Frames(1);
  EXPECT_GT(glm::dot(car.transform().right(), car.path().TangentAt(car.distance())), 0.9999f) << "new offset";
}

// Along a straight the facing stays the same and a car's rotation is left as it is; whatever
// else turns it, it faces exactly as a twin that nothing touched from the next frame on.
TEST_F(PathFollowerTest, ACarTurnedByAnythingElseOnAStraightFacesLikeItsUntouchedTwin) {
  GameObject& holder = scene().CreateObject("Holder");
  holder.transform().SetEulerAngles({0, 90, 0});
  // Points in a line: the curve between the middle ones is straight to the last bit.
  const std::vector<Vec3> straight = {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}, {30, 0, 10}};
  PathFollower& car = Car({10, 0, 0}, true, straight);
  PathFollower& twin = Car({10, 0, 0}, true, straight);
  const struct {
    const char* name;
    std::function<void()> turn;
  } turns[] = {
      {"its rotation",
       [&] {
         car.transform().SetEulerAngles({0, 33, 0});
       }},
      {"its local rotation",
       [&] {
         car.transform().SetLocalEulerAngles({10, 0, 0});
       }},
      {"hung from a turned holder", [&] { car.transform().SetParent(&holder.transform()); }},
      {"and let go again", [&] { car.transform().SetParent(nullptr); }},
  };
  Frames(5);
  for (const auto& t : turns) {
    t.turn();
    Frames(2);
    ASSERT_EQ(car.distance(), twin.distance()) << t.name;
    if (car.transform().parent()) {  // put through the holder's matrix: equal up to rounding
      EXPECT_LT(glm::distance(car.transform().position(), twin.transform().position()), 1e-5f) << t.name;
      EXPECT_GT(glm::dot(car.transform().forward(), twin.transform().forward()), 0.9999f) << t.name;
    } else {
      EXPECT_EQ(car.transform().position(), twin.transform().position()) << t.name;
      EXPECT_EQ(car.transform().rotation(), twin.transform().rotation()) << t.name;
    }
  }
}

TEST_F(PathFollowerTest, FacesAlongTheRoadWithTheModelsOffset) {
  PathFollower& plain = Car(kRoad[0]);
  PathFollower& sideways = Car(kRoad[0]);
  sideways.rotationOffset = {0, -90, 0};  // a model that looks along its +X
  for (int i = 0; i < 100; ++i) {
    Frames(3);
    const Vec3 along = plain.path().TangentAt(plain.distance());
    ASSERT_GT(glm::dot(plain.transform().forward(), along), 0.9999f) << i;
    ASSERT_GT(glm::dot(sideways.transform().right(), along), 0.9999f) << i;
  }
}

TEST_F(PathFollowerTest, StartsAtTheRoadPointNearestWhereItStands) {
  const Vec3 placed{6, 0, 0.3f};
  PathFollower& car = Car(placed);
  car.speed = 0;
  Frames(1);
  const float gap = glm::distance(car.transform().position(), placed);
  EXPECT_LT(gap, 1.0f) << "on the first straight, not at the first point";
  for (float d = 0; d < car.path().Length(); d += 0.01f) {
    ASSERT_GE(glm::distance(car.path().PositionAt(d), placed), gap - 1e-4f) << "at " << d;
  }
}

TEST_F(PathFollowerTest, OpenRoadStartsOverOrStopsAtItsEnd) {
  PathFollower& again = Car(kRoad[0], false);
  PathFollower& stopping = Car(kRoad[0], false);
  stopping.stopAtEnd = true;
  Frames(1);
  const float length = again.path().Length();
  Seconds(length / 5 + 1);
  EXPECT_LT(glm::distance(stopping.transform().position(), kRoad.back()), 1e-3f);
  EXPECT_NEAR(again.distance(), 5 * (1 + kDt), 0.3f) << "about a second past the start";
}

TEST_F(PathFollowerTest, TooFewPointsIsLoggedOnceAndTheCarStaysPut) {
  GameObject& car = scene().CreateObject("Car");
  car.transform().SetPosition({1, 2, 3});
  GameObject& only = scene().CreateObject("Only");
  auto& follower = car.AddComponent<PathFollower>();
  follower.points = {only.transform(), only.transform()};
  Frames(30);
  EXPECT_EQ(car.transform().position(), Vec3(1, 2, 3));
  EXPECT_EQ(
      log().Count("PathFollower on Car: a path needs at least two distinct points, it has 1; standing still"),
      1u);
}

TEST_F(PathFollowerTest, AMissingPointIsLeftOut) {
  PathFollower& car = Car(kRoad[0]);
  scene().Destroy(car.points[3]->gameObject());
  Frames(1);
  car.Rebuild();
  EXPECT_TRUE(car.path().Valid());
  EXPECT_EQ(log().Count("PathFollower on Car: point 3 is missing; left out"), 1u);
}

}  // namespace
