// Trigger events through the host: who hears what, once, in which order, and what switching
// colliders off, destroying objects and adding bodies inside events do to them.
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace {

using platform::Collider;
using platform::GameObject;
using platform::Vec3;
using testing::ElementsAreArray;

// Destroys whatever enters, from inside the event.
struct Shredder : platform::Behaviour<Shredder> {
  static constexpr std::string_view kTypeName = "Shredder";
  void OnTriggerEnter(Collider& other) override { scene().Destroy(other.gameObject()); }
};

// Switches off whatever enters, from inside the event.
struct Freezer : platform::Behaviour<Freezer> {
  static constexpr std::string_view kTypeName = "Freezer";
  void OnTriggerEnter(Collider& other) override { other.gameObject().SetActive(false); }
};

class TriggerTest : public testing_support::PhysicsFixture {
 protected:
  void Fresh() {
    host().LoadScene(host().NewScene());
    events.clear();
  }

  // A body that stands until the game moves it: steps leave what it overlaps as it was, unless
  // something changes around it.
  GameObject& Standing(const std::string& name, Vec3 position) {
    GameObject& car = Ball(name, position);
    car.Require<platform::Rigidbody>().isKinematic = true;
    return car;
  }
};

TEST_F(TriggerTest, TableOfTriggerCases) {
  const struct {
    std::string name;
    std::function<void()> play;
    std::vector<std::string> expected;
  } cases[] = {
      {"a body entering a zone: both sides hear it, once",
       [&] {
         Zone("Zone", {0, 0, 0}, {2, 2, 2});
         Ball("Ball", {-3, 0, 0}).Require<platform::Rigidbody>().velocity = {5, 0, 0};
         Seconds(0.5);
       },
       {"Zone enter Ball", "Ball enter Zone"}},
      {"a body passing through: a leave when they part",
       [&] {
         Zone("Zone", {0, 0, 0}, {2, 2, 2});
         Ball("Ball", {-3, 0, 0}).Require<platform::Rigidbody>().velocity = {5, 0, 0};
         Seconds(1.5);
       },
       {"Zone enter Ball", "Ball enter Zone", "Zone leave Ball", "Ball leave Zone"}},
      {"two trigger volumes without a body: nothing",
       [&] {
         Zone("A", {0, 0, 0}, {2, 2, 2});
         GameObject& b = Zone("B", {3, 0, 0}, {2, 2, 2});
         Frames(2);
         b.transform().SetPosition({0.5f, 0, 0});
         Frames(2);
       },
       {}},
      {"a body on the parent counts, and its object hears too",
       [&] {
         Zone("Zone", {0, 0, 0}, {2, 2, 2});
         GameObject& cart = scene().CreateObject("Cart");
         cart.transform().SetPosition({-5, 0, 0});
         cart.AddComponent<platform::Rigidbody>().isKinematic = true;
         Listen(cart);
         GameObject& seat = scene().CreateObject("Seat", &cart);
         seat.transform().SetLocalPosition({0, 0, 0});
         seat.AddComponent<platform::SphereCollider>();
         Listen(seat);
         Frames(2);
         cart.transform().SetPosition({0.5f, 0, 0});
         Frames(2);
       },
       {"Zone enter Seat", "Seat enter Zone", "Cart enter Zone"}},
      {"a solid wall touching a body: no trigger event",
       [&] {
         Listen(Box("Wall", {0, 0, 0}, {2, 2, 2}));
         Ball("Ball", {-3, 0, 0}).Require<platform::Rigidbody>().velocity = {5, 0, 0};
         Seconds(1);
       },
       {}},
      {"bodies crowded together: nothing, and a body's trigger among them hears the others",
       [&] {
         for (int i = 0; i < 4; ++i) Ball("Solid" + std::to_string(i), {0.2f * static_cast<float>(i), 0, 0});
         Frames(3);
         Ball("Sensor", {0.5f, 0, 0}).GetComponent<platform::SphereCollider>()->SetIsTrigger(true);
         Frames(3);
       },
       {"Solid0 enter Sensor", "Sensor enter Solid0", "Solid1 enter Sensor", "Sensor enter Solid1",
        "Solid2 enter Sensor", "Sensor enter Solid2", "Solid3 enter Sensor", "Sensor enter Solid3"}},
      {"a body's collider made a trigger inside another body: an enter; made solid again: a leave",
       [&] {
         GameObject& a = Ball("A", {0, 0, 0});
         Ball("B", {0.5f, 0, 0});
         Frames(3);
         a.GetComponent<platform::SphereCollider>()->SetIsTrigger(true);
         Frames(3);
         a.GetComponent<platform::SphereCollider>()->SetIsTrigger(false);
         Frames(3);
       },
       {"A enter B", "B enter A", "A leave B", "B leave A"}},
      {"a standing body: a zone moved onto it gives an enter, moved off again a leave",
       [&] {
         Standing("Car", {0, 0, 0});
         GameObject& zone = Zone("Zone", {5, 0, 0}, {2, 2, 2});
         Frames(3);
         zone.transform().SetPosition({0.5f, 0, 0});
         Frames(3);
         zone.transform().SetPosition({5, 0, 0});
         Frames(3);
       },
       {"Car enter Zone", "Zone enter Car", "Car leave Zone", "Zone leave Car"}},
      {"a standing body: a zone grown over it, switched on around it, shrunk away from it",
       [&] {
         Standing("Car", {0, 0, 0});
         GameObject& zone = Zone("Zone", {2, 0, 0}, {1, 1, 1});
         auto& box = *zone.GetComponent<platform::BoxCollider>();
         Frames(3);
         box.SetSize({4, 2, 2});
         Frames(3);
         box.SetEnabled(false);
         Frames(3);
         box.SetEnabled(true);
         Frames(3);
         box.SetSize({1, 1, 1});
         Frames(3);
       },
       {"Car enter Zone", "Zone enter Car", "Car enter Zone", "Zone enter Car", "Car leave Zone",
        "Zone leave Car"}},
      {"a standing body made a trigger inside a wall: an enter",
       [&] {
         GameObject& car = Standing("Car", {0, 0, 0});
         Listen(Box("Wall", {0.5f, 0, 0}, {2, 2, 2}));
         Frames(3);
         car.GetComponent<platform::SphereCollider>()->SetIsTrigger(true);
         Frames(3);
       },
       {"Car enter Wall", "Wall enter Car"}},
      {"standing bodies while many colliders move elsewhere: a zone moved onto one still counts",
       [&] {
         Standing("Car", {0, 0, 0});
         Standing("Far", {0, 0, 40});
         std::vector<GameObject*> walls;
         for (int i = 0; i < 80; ++i)
           walls.push_back(&Box("Wall" + std::to_string(i), {30, 0, static_cast<float>(i)}, {1, 1, 1}));
         GameObject& zone = Zone("Zone", {5, 0, 0}, {2, 2, 2});
         Frames(3);
         for (GameObject* wall : walls)
           wall->transform().SetPosition(wall->transform().position() + Vec3(0, 1, 0));
         zone.transform().SetPosition({0.5f, 0, 0});
         Frames(3);
       },
       {"Car enter Zone", "Zone enter Car"}},
      {"the colliders of one body never trigger each other",
       [&] {
         GameObject& ball = Ball("Ball", {0, 0, 0});
         ball.AddComponent<platform::SphereCollider>().SetIsTrigger(true);
         Frames(3);
       },
       {}},
      {"switching the zone off gives no leave; on again inside gives a fresh enter",
       [&] {
         GameObject& zone = Zone("Zone", {0, 0, 0}, {2, 2, 2});
         Ball("Ball", {0, 0, 0});
         Frames(3);
         zone.GetComponent<platform::BoxCollider>()->SetEnabled(false);
         Frames(3);
         zone.GetComponent<platform::BoxCollider>()->SetEnabled(true);
         Frames(3);
       },
       // Enabled again, the zone registers after the ball, so the ball hears first.
       {"Zone enter Ball", "Ball enter Zone", "Ball enter Zone", "Zone enter Ball"}},
      {"deactivating the body inside gives no leave; activating it again gives a fresh enter",
       [&] {
         Zone("Zone", {0, 0, 0}, {2, 2, 2});
         GameObject& ball = Ball("Ball", {0, 0, 0});
         Frames(3);
         ball.SetActive(false);
         Frames(3);
         ball.SetActive(true);
         Frames(3);
       },
       {"Zone enter Ball", "Ball enter Zone", "Zone enter Ball", "Ball enter Zone"}},
      {"destroying inside an event: every other delivery still happens, and no leave follows",
       [&] {
         GameObject& zone = Zone("Zone", {0, 0, 0}, {2, 2, 2});
         zone.AddComponent<Shredder>();
         Ball("A", {-0.5f, 0, 0});
         Ball("B", {0.5f, 0, 0});
         Frames(3);
         ASSERT_EQ(scene().Find("A"), nullptr);
         Ball("C", {0, 0, 0});
         Frames(3);
       },
       {"Zone enter A", "A enter Zone", "Zone enter B", "B enter Zone", "Zone enter C", "C enter Zone"}},
      {"switching the other side off inside an event drops what it had yet to hear",
       [&] {
         GameObject& zone = Zone("Zone", {0, 0, 0}, {2, 2, 2});
         zone.AddComponent<Freezer>();
         GameObject& ball = Ball("Ball", {0, 0, 0});
         Frames(3);
         ball.SetActive(true);
         zone.GetComponent<Freezer>()->SetEnabled(false);
         Frames(3);
       },
       {"Zone enter Ball", "Zone enter Ball", "Ball enter Zone"}},
      {"leaving one zone and entering another in one step: the leave comes first",
       [&] {
         Zone("Right", {5, 0, 0}, {2, 2, 2});
         Zone("Left", {0, 0, 0}, {2, 2, 2});
         GameObject& ball = Ball("Ball", {0, 0, 0});
         Frames(2);
         ball.transform().SetPosition({5, 0, 0});
         Frames(2);
       },
       {"Left enter Ball", "Ball enter Left", "Left leave Ball", "Ball leave Left", "Right enter Ball",
        "Ball enter Right"}},
      {"a body added at run time to an object inside a zone enters it",
       [&] {
         Zone("Zone", {0, 0, 0}, {4, 4, 4});
         GameObject& gravel = Box("Gravel", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
         Listen(gravel);
         Frames(3);
         gravel.AddComponent<platform::Rigidbody>().useGravity = false;
         Frames(3);
       },
       {"Zone enter Gravel", "Gravel enter Zone"}},
      {"a collider put under a body's object moves with the body",
       [&] {
         Zone("Zone", {0, 0, 0}, {2, 2, 2});
         GameObject& can = Box("Can", {0, 0, 0}, {0.3f, 0.3f, 0.3f});
         Listen(can);
         GameObject& carrier = scene().CreateObject("Carrier");
         carrier.transform().SetPosition({0, 0, 5});
         carrier.AddComponent<platform::Rigidbody>().isKinematic = true;
         Frames(2);
         can.transform().SetParent(&carrier.transform());
         Frames(2);
       },
       {"Zone enter Can", "Can enter Zone"}},
      {"a collider whose parent is put under a body's object moves with the body",
       [&] {
         Zone("Zone", {0, 0, 0}, {2, 2, 2});
         GameObject& holder = scene().CreateObject("Holder");
         GameObject& can = Box("Can", {0, 0, 0}, {0.3f, 0.3f, 0.3f}, false, &holder);
         Listen(can);
         GameObject& carrier = scene().CreateObject("Carrier");
         carrier.transform().SetPosition({0, 0, 5});
         carrier.AddComponent<platform::Rigidbody>().isKinematic = true;
         Frames(2);
         holder.transform().SetParent(&carrier.transform());
         Frames(2);
       },
       {"Zone enter Can", "Can enter Zone"}},
      {"a collider taken from under a body's object no longer meets zones",
       [&] {
         Zone("Zone", {0, 0, 0}, {2, 2, 2});
         GameObject& carrier = scene().CreateObject("Carrier");
         carrier.AddComponent<platform::Rigidbody>().isKinematic = true;
         GameObject& can = Box("Can", {0, 0, 0}, {0.3f, 0.3f, 0.3f}, false, &carrier);
         Listen(can);
         Frames(2);
         can.transform().SetParent(nullptr);
         Frames(2);
       },
       {"Zone enter Can", "Can enter Zone", "Zone leave Can", "Can leave Zone"}},
      {"a collider shrunk out of a zone leaves it",
       [&] {
         Zone("Zone", {0, 0, 0}, {2, 2, 2});
         GameObject& ball = Ball("Ball", {1.3f, 0, 0});
         Frames(2);
         ball.GetComponent<platform::SphereCollider>()->SetRadius(0.2f);
         Frames(2);
       },
       {"Zone enter Ball", "Ball enter Zone", "Zone leave Ball", "Ball leave Zone"}},
  };
  for (const auto& c : cases) {
    Fresh();
    c.play();
    EXPECT_THAT(events, ElementsAreArray(c.expected)) << c.name;
  }
  EXPECT_TRUE(log().lines().empty());
}

}  // namespace
