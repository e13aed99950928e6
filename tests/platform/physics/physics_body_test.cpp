// Bodies through the host: standing on the ground, sliding along walls at any game speed,
// impulses, kinematic bodies, bad values from a bad scene, and bit-identical reruns.
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "physics_fixture.h"
#include "platform/core/finite.h"
#include "platform/scene/host.h"

namespace {

using platform::GameObject;
using platform::Vec3;

class BodyTest : public testing_support::PhysicsFixture {};

TEST_F(BodyTest, AFallingBodyLandsOnTheGroundAndStaysThere) {
  GameObject& walker = Walker("Worker", {0, 5, 0}, {0, 0, 0});
  Seconds(2);
  EXPECT_NEAR(walker.transform().position().y, 1.0f, 1e-4f) << "a capsule 2 high stands with its centre at 1";
  EXPECT_EQ(walker.Require<platform::Rigidbody>().velocity.y, 0.0f);
}

TEST_F(BodyTest, APlayerPushedIntoAWallSlidesAlongItAndNeverPassesAtAnySpeed) {
  // Speeds from a stroll to far beyond anything the game asks, against a wall thinner than the body.
  for (const float speed : {5.0f, 20.0f, 100.0f, 400.0f}) {
    host().LoadScene(host().NewScene());
    Box("Wall", {3, 1, 0}, {0.05f, 2, 2000});
    GameObject& walker = Walker("Worker", {0, 1, 0}, {speed, 0, speed});
    float farthest = -1e9f;
    for (int frame = 0; frame < 60; ++frame) {
      Frames(1);
      farthest = std::max(farthest, walker.transform().position().x);
    }
    const Vec3 at = walker.transform().position();
    EXPECT_LE(farthest, 3 - 0.025f - 0.5f + 1e-3f) << "speed " << speed << ": the body went into the wall";
    EXPECT_NEAR(at.z, speed * 1.0f, speed * 0.05f)
        << "speed " << speed << ": the body kept its speed along the wall";
    EXPECT_NEAR(at.y, 1.0f, 1e-3f) << "speed " << speed;
  }
}

TEST_F(BodyTest, ABodyDrivenIntoACornerStopsInIt) {
  Box("WallX", {3, 1, 0}, {0.2f, 2, 10});
  Box("WallZ", {0, 1, 3}, {10, 2, 0.2f});
  GameObject& walker = Walker("Worker", {0, 1, 0}, {8, 0, 8});
  Seconds(2);
  const Vec3 at = walker.transform().position();
  EXPECT_NEAR(at.x, 3 - 0.1f - 0.5f, 1e-3f);
  EXPECT_NEAR(at.z, 3 - 0.1f - 0.5f, 1e-3f);
}

TEST_F(BodyTest, ABodyStandsOnAStaticBoxAndWalksOffItsEdge) {
  Box("Step", {0, 0.25f, 0}, {2, 0.5f, 2});
  GameObject& walker = Walker("Worker", {0, 3, 0}, {0, 0, 0});
  Seconds(1);
  EXPECT_NEAR(walker.transform().position().y, 1.5f, 1e-3f) << "standing on the step";
  walker.GetComponent<testing_support::Driver>()->horizontal = {3, 0, 0};
  Seconds(1.5);
  EXPECT_NEAR(walker.transform().position().y, 1.0f, 1e-3f) << "back on the ground";
}

TEST_F(BodyTest, AnImpulseThrowsABodyUpAndForwardAndItComesBackDown) {
  GameObject& gravel = Box("Gravel", {0, 0.25f, 0}, {0.5f, 0.5f, 0.5f});
  Frames(1);
  auto& body = gravel.AddComponent<platform::Rigidbody>();
  body.mass = 2;
  body.AddForce({4, 10, 0}, platform::ForceMode::Impulse);
  EXPECT_EQ(body.velocity, Vec3(2, 5, 0));
  float highest = 0;
  for (int frame = 0; frame < 120; ++frame) {
    Frames(1);
    highest = std::max(highest, gravel.transform().position().y);
  }
  EXPECT_NEAR(highest, 0.25f + 25.0f / (2 * 9.81f), 0.1f);
  EXPECT_NEAR(gravel.transform().position().y, 0.25f, 1e-4f);
  // About a second in the air at 2 units a second, then friction stops it within half a unit.
  EXPECT_GT(gravel.transform().position().x, 1.8f);
  EXPECT_LT(gravel.transform().position().x, 2.8f);
  EXPECT_EQ(body.velocity, Vec3(0.0f));
}

TEST_F(BodyTest, AKinematicBodyIgnoresItsVelocityAndGravity) {
  GameObject& car = Ball("Car", {0, 3, 0});
  car.Require<platform::Rigidbody>().isKinematic = true;
  car.Require<platform::Rigidbody>().useGravity = true;
  car.Require<platform::Rigidbody>().velocity = {5, 0, 0};
  Seconds(1);
  EXPECT_EQ(car.transform().position(), Vec3(0, 3, 0));
}

TEST_F(BodyTest, BadValuesAreLoggedOnceAndGoNoFurther) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  GameObject& sane = Walker("Sane", {0, 1, 0}, {1, 0, 0});
  GameObject& fast = Walker("Fast", {5, 1, 0}, {0, 0, 0});
  fast.Require<platform::Rigidbody>().velocity = {0, nan, 0};
  GameObject& lost = Walker("Lost", {10, 1, 0}, {0, 0, 0});
  lost.transform().SetPosition({nan, 1, 0});
  GameObject& flat = Box("Flat", {20, 1, 0}, {1, 1, 1});
  flat.transform().SetLocalScale({1, nan, 1});
  sane.Require<platform::Rigidbody>().AddForce({nan, 0, 0}, platform::ForceMode::Impulse);
  Seconds(1);

  EXPECT_NEAR(sane.transform().position().x, 1.0f, 0.03f);
  EXPECT_TRUE(platform::IsFinite(fast.transform().position()));
  EXPECT_EQ(fast.Require<platform::Rigidbody>().velocity, Vec3(0.0f));
  EXPECT_FALSE(scene().physics().RayCast({15, 1, 0}, {1, 0, 0}))
      << "a shape with a bad scale is hit by nothing";
  for (const std::string line : {
           "error: physics: Rigidbody on Fast has a velocity that is not a number; it is set to zero",
           "error: physics: Rigidbody on Lost is at a position that is not a number; it stays where it is",
           "error: physics: CapsuleCollider on Lost has no volume (a size is zero, negative or not a number, "
           "or its "
           "transform is not finite); it touches nothing",
           "error: physics: BoxCollider on Flat has no volume (a size is zero, negative or not a number, or "
           "its "
           "transform is not finite); it touches nothing",
           "error: physics: Rigidbody on Sane was given a force that is not a number; it is ignored",
       }) {
    EXPECT_EQ(log().Count(line), 1u) << line;
  }
}

// A body that has come to rest (standing on a step, held by gravity) answers every change to
// it or around it at the next step, as a body that had never stopped would.
TEST_F(BodyTest, ABodyAtRestAnswersEveryChangeToItOrAroundIt) {
  struct Stage {
    GameObject& walker;
    GameObject& step;
    GameObject& zone;
    platform::Scene& scene;
  };
  struct Case {
    const char* name;
    std::function<void(Stage&)> change;
    Vec3 expected;  // where it stands a second later
    std::vector<std::string> events;
  };
  const auto capsule = [](Stage& s) -> platform::CapsuleCollider& {
    return s.walker.Require<platform::CapsuleCollider>();
  };
  const Case cases[] = {
      {"it stays put when nothing changes", [](Stage&) {}, {0, 1.5f, 0}, {}},
      {"its floor is switched off",
       [](Stage& s) { s.step.Require<platform::BoxCollider>().SetEnabled(false); },
       {0, 1, 0},
       {}},
      {"its floor is moved away",
       [](Stage& s) {
         s.step.transform().SetPosition({10, 0.25f, 0});
       },
       {0, 1, 0},
       {}},
      {"its floor rises",
       [](Stage& s) {
         s.step.transform().SetPosition({0, 0.75f, 0});
       },
       {0, 2, 0},
       {}},
      {"it is asked to walk, off the step and into the zone",
       [](Stage& s) {
         s.walker.Require<testing_support::Driver>().horizontal = {3, 0, 0};
       },
       {3, 1, 0},
       {"Zone enter Worker"}},
      {"it is put elsewhere",
       [](Stage& s) {
         s.walker.transform().SetPosition({-5, 3, 0});
       },
       {-5, 1, 0},
       {}},
      {"its collider grows", [&](Stage& s) { capsule(s).SetHeight(3); }, {0, 2, 0}, {}},
      {"gravity turns upward",
       [](Stage& s) {
         s.scene.physics().gravity = {0, 2, 0};
       },
       {0, 2.5f, 0},
       {}},
      {"a zone comes around it",
       [](Stage& s) {
         s.zone.transform().SetPosition({0, 1, 0});
       },
       {0, 1.5f, 0},
       {"Zone enter Worker"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host().LoadScene(host().NewScene());
    events.clear();
    Stage stage{Walker("Worker", {0, 3, 0}, {0, 0, 0}), Box("Step", {0, 0.25f, 0}, {2, 0.5f, 2}),
                Zone("Zone", {3, 1, 0}, {1, 2, 1}), scene()};
    Seconds(1);
    ASSERT_NEAR(stage.walker.transform().position().y, 1.5f, 1e-3f) << "standing on the step";
    c.change(stage);
    Seconds(1);
    const Vec3 at = stage.walker.transform().position();
    EXPECT_NEAR(at.x, c.expected.x, 0.1f);
    EXPECT_NEAR(at.y, c.expected.y, 0.05f);
    EXPECT_NEAR(at.z, c.expected.z, 1e-3f);
    EXPECT_EQ(events, c.events);
  }
}

// Stopping inside a zone and starting again: the body leaves it, and enters it again on the way
// back, however long it stood still in between.
TEST_F(BodyTest, ABodyThatStopsAndStartsAgainStillEntersAndLeavesZones) {
  GameObject& walker = Walker("Worker", {-3, 1, 0}, {3, 0, 0});
  Zone("Zone", {0, 1, 0}, {2, 2, 2});
  auto& driver = walker.Require<testing_support::Driver>();
  Seconds(1);
  driver.horizontal = {0, 0, 0};
  Seconds(2);
  EXPECT_EQ(events, std::vector<std::string>{"Zone enter Worker"});
  driver.horizontal = {3, 0, 0};
  Seconds(1);
  driver.horizontal = {0, 0, 0};
  Seconds(2);
  driver.horizontal = {-3, 0, 0};
  Seconds(1);
  EXPECT_EQ(events,
            (std::vector<std::string>{"Zone enter Worker", "Zone leave Worker", "Zone enter Worker"}));
}

// Moves its object to and fro by a hair each physics step.
struct Jiggler : platform::Behaviour<Jiggler> {
  static constexpr std::string_view kTypeName = "Jiggler";
  void FixedUpdate() override {
    away = !away;
    transform().SetPosition(transform().position() + Vec3(away ? 0.01f : -0.01f, 0, 0));
  }
  bool away = false;
};

// Standing still, a body takes the same steps bit for bit as one beside which a static collider
// moves every step (so that it is worked out afresh each time), even where what is left of the
// push out of the ground moves its position and not its shape.
TEST_F(BodyTest, ABodyAtRestMovesBitForBitAsOneWorkedOutAfreshEachStep) {
  GameObject& resting = Walker("Resting", {0, 3, 0}, {0, 0, 0});
  GameObject& afresh = Walker("Afresh", {5, 3, 0}, {0, 0, 0});
  Box("Hair", {5, 1, 0}, {0.1f, 0.1f, 0.1f}, true).AddComponent<Jiggler>();
  for (GameObject* walker : {&resting, &afresh}) {
    auto& capsule = walker->Require<platform::CapsuleCollider>();
    capsule.SetCenter({0, 0.9f, 0});
    capsule.SetRadius(0.35f);
    capsule.SetHeight(1.8f);
  }
  for (int frame = 0; frame < 600; ++frame) {
    Frames(1);
    ASSERT_EQ(resting.transform().position().y, afresh.transform().position().y) << "frame " << frame;
    ASSERT_EQ(resting.Require<platform::Rigidbody>().velocity,
              afresh.Require<platform::Rigidbody>().velocity);
  }
  EXPECT_NE(resting.transform().position().y, 0.0f) << "the pushes leave something over, as this checks";
}

// Bodies of every shape, walls, zones and a routine of pushes: the same run twice.
struct Trace {
  std::vector<float> positions;
  std::vector<std::string> events;
};

Trace PlayMixedScene() {
  Trace trace;
  platform::Log log([](std::string_view) {});
  platform::Host host(log);
  platform::Scene& scene = host.scene();
  std::vector<GameObject*> bodies;
  for (int i = 0; i < 6; ++i) {
    GameObject& wall = scene.CreateObject("Wall" + std::to_string(i));
    wall.transform().SetPosition({std::cos(i * 1.1f) * 6, 1, std::sin(i * 1.1f) * 6});
    wall.transform().SetEulerAngles({0, i * 37.0f, 0});
    wall.AddComponent<platform::BoxCollider>().SetSize({4, 2, 0.3f});
    GameObject& zone = scene.CreateObject("Zone" + std::to_string(i));
    zone.transform().SetPosition({std::cos(i * 2.3f) * 3, 0.5f, std::sin(i * 2.3f) * 3});
    auto& volume = zone.AddComponent<platform::SphereCollider>();
    volume.SetRadius(1.5f);
    volume.SetIsTrigger(true);
    zone.AddComponent<testing_support::TriggerLog>(trace.events);
  }
  for (int i = 0; i < 9; ++i) {
    GameObject& body = scene.CreateObject("Body" + std::to_string(i));
    body.transform().SetPosition({i - 4.0f, 1.0f + i * 0.3f, 0.5f * i - 2});
    switch (i % 3) {
      case 0:
        body.AddComponent<platform::SphereCollider>().SetRadius(0.4f);
        break;
      case 1:
        body.AddComponent<platform::CapsuleCollider>().SetDirection(platform::Axis::Z);
        break;
      default:
        body.AddComponent<platform::BoxCollider>().SetSize({0.6f, 0.8f, 0.5f});
        break;
    }
    body.AddComponent<platform::Rigidbody>().velocity = {std::sin(i * 0.7f) * 9, 2, std::cos(i * 0.7f) * 9};
    bodies.push_back(&body);
  }
  for (int frame = 0; frame < 240; ++frame) {
    if (frame % 40 == 0) {
      for (GameObject* body : bodies) {
        body->GetComponent<platform::Rigidbody>()->AddForce({-body->transform().position().x, 3, 1},
                                                            platform::ForceMode::Impulse);
      }
    }
    host.RunFrame(1.0f / 60.0f);
    for (GameObject* body : bodies) {
      const Vec3 p = body->transform().position();
      trace.positions.insert(trace.positions.end(), {p.x, p.y, p.z});
    }
  }
  return trace;
}

TEST(PhysicsDeterminism, TheSameRunTwiceGivesBitIdenticalPositionsAndEvents) {
  const Trace first = PlayMixedScene();
  const Trace second = PlayMixedScene();
  ASSERT_EQ(first.positions.size(), second.positions.size());
  EXPECT_EQ(
      std::memcmp(first.positions.data(), second.positions.data(), first.positions.size() * sizeof(float)),
      0);
  EXPECT_EQ(first.events, second.events);
  EXPECT_GE(first.events.size(), 6u) << "the run must pass through zones to check their order";
}

}  // namespace
