// Small physics scenes built in code: static boxes, trigger zones and bodies, and a component
// that writes down the trigger events its object receives.
#pragma once

#include <string>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene.h"
#include "support/host_fixture.h"

namespace testing_support {

// Writes "<receiver> enter <other>" or "<receiver> leave <other>".
struct TriggerLog : platform::Behaviour<TriggerLog> {
  static constexpr std::string_view kTypeName = "TriggerLog";
  explicit TriggerLog(std::vector<std::string>& record) : events(&record) {}
  std::vector<std::string>* events;
  void OnTriggerEnter(platform::Collider& other) override {
    events->push_back(gameObject().name + " enter " + other.gameObject().name);
  }
  void OnTriggerExit(platform::Collider& other) override {
    events->push_back(gameObject().name + " leave " + other.gameObject().name);
  }
};

// Holds a body's velocity each physics step, as a controller would.
struct Driver : platform::Behaviour<Driver> {
  static constexpr std::string_view kTypeName = "Driver";
  explicit Driver(platform::Vec3 v) : horizontal(v) {}
  platform::Vec3 horizontal;
  void FixedUpdate() override {
    auto* body = gameObject().GetComponent<platform::Rigidbody>();
    body->velocity = {horizontal.x, body->velocity.y, horizontal.z};
  }
};

class PhysicsFixture : public HostFixture {
 protected:
  platform::GameObject& Box(const std::string& name, platform::Vec3 position, platform::Vec3 size,
                            bool trigger = false, platform::GameObject* parent = nullptr) {
    platform::GameObject& object = scene().CreateObject(name, parent);
    object.transform().SetPosition(position);
    auto& box = object.AddComponent<platform::BoxCollider>();
    box.SetSize(size);
    box.SetIsTrigger(trigger);
    return object;
  }

  platform::GameObject& Zone(const std::string& name, platform::Vec3 position, platform::Vec3 size) {
    platform::GameObject& zone = Box(name, position, size, true);
    Listen(zone);
    return zone;
  }

  // A sphere with a body that gravity leaves alone, unless asked.
  platform::GameObject& Ball(const std::string& name, platform::Vec3 position, float radius = 0.5f,
                             bool gravity = false) {
    platform::GameObject& object = scene().CreateObject(name);
    object.transform().SetPosition(position);
    object.AddComponent<platform::SphereCollider>().SetRadius(radius);
    object.AddComponent<platform::Rigidbody>().useGravity = gravity;
    Listen(object);
    return object;
  }

  // A standing capsule, 2 high, with gravity: the shape of a walking worker.
  platform::GameObject& Walker(const std::string& name, platform::Vec3 position, platform::Vec3 velocity) {
    platform::GameObject& object = scene().CreateObject(name);
    object.transform().SetPosition(position);
    auto& capsule = object.AddComponent<platform::CapsuleCollider>();
    capsule.SetRadius(0.5f);
    capsule.SetHeight(2.0f);
    object.AddComponent<platform::Rigidbody>();
    object.AddComponent<Driver>(velocity);
    return object;
  }

  void Listen(platform::GameObject& object) { object.AddComponent<TriggerLog>(events); }

  std::vector<std::string> events;
};

}  // namespace testing_support
