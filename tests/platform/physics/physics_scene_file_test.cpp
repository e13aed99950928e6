// The physics components as a scene file names them: every field bound, and a loaded scene
// whose body walks into a zone.
#include <gtest/gtest.h>

#include "physics_fixture.h"
#include "platform/scene_file/component_registry.h"
#include "platform/scene_file/scene_file.h"

namespace {

using platform::Vec3;

constexpr std::string_view kYard = R"({
  "objects": [
    {"name": "Zone", "position": [4, 1, 0], "components": [
      {"type": "BoxCollider", "isTrigger": true, "center": [0, 0.5, 0], "size": [2, 3, 2]}]},
    {"name": "Post", "position": [0, 0, 8], "components": [
      {"type": "CapsuleCollider", "radius": 0.25, "height": 3, "direction": "X"}]},
    {"name": "Ball", "position": [0, 0.5, 0], "components": [
      {"type": "SphereCollider", "radius": 0.5},
      {"type": "Rigidbody", "mass": 2, "useGravity": false, "isKinematic": false},
      {"type": "TriggerLog"}]}
  ]
})";

class PhysicsSceneFileTest : public testing_support::PhysicsFixture {
 protected:
  PhysicsSceneFileTest() {
    platform::RegisterEngineComponents(registry);
    registry.Add<testing_support::TriggerLog>(
        [this] { return std::make_unique<testing_support::TriggerLog>(events); });
  }

  platform::ComponentRegistry registry;
  platform::SceneRules rules{registry, nullptr};
};

TEST_F(PhysicsSceneFileTest, FieldsAreBoundAndTheLoadedSceneTriggers) {
  platform::SceneLoad load = platform::LoadSceneText("yard.json", kYard, rules, host().NewScene());
  ASSERT_TRUE(load.scene) << (load.faults.empty() ? "" : load.faults.front().ToString());
  platform::Scene& scene = host().LoadScene(std::move(load.scene));

  const auto* zone = scene.Find("Zone")->GetComponent<platform::BoxCollider>();
  EXPECT_TRUE(zone->isTrigger());
  EXPECT_EQ(zone->center(), Vec3(0, 0.5f, 0));
  EXPECT_EQ(zone->size(), Vec3(2, 3, 2));
  const auto* post = scene.Find("Post")->GetComponent<platform::CapsuleCollider>();
  EXPECT_EQ(post->radius(), 0.25f);
  EXPECT_EQ(post->height(), 3.0f);
  EXPECT_EQ(post->direction(), platform::Axis::X);
  EXPECT_EQ(scene.Find("Ball")->GetComponent<platform::SphereCollider>()->radius(), 0.5f);
  auto* body = scene.Find("Ball")->GetComponent<platform::Rigidbody>();
  EXPECT_EQ(body->mass, 2.0f);
  EXPECT_FALSE(body->useGravity);
  EXPECT_FALSE(body->isKinematic);

  body->AddForce({8, 0, 0}, platform::ForceMode::Impulse);
  Seconds(1);
  EXPECT_EQ(events, (std::vector<std::string>{"Ball enter Zone"}));
  const std::optional<platform::RaycastHit> hit = scene.physics().RayCast({0, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->gameObject().name, "Post");
  EXPECT_NEAR(hit->distance, 7.75f, 1e-4f);
}

}  // namespace
