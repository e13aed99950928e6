// A headless host that plays the built-in site, with every component a scene file can name and
// settings kept in memory.
#pragma once

#include <gtest/gtest.h>

#include "embedded/oil_site.h"
#include "game/core/tags.h"
#include "game/game_components.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/follow_camera.h"
#include "platform/scene_file/component_registry.h"
#include "platform/scene_file/scene_file.h"
#include "platform/services/settings.h"
#include "support/host_fixture.h"

namespace testing_support {

class DefaultSiteFixture : public HostFixture {
 protected:
  DefaultSiteFixture() {
    platform::RegisterEngineComponents(registry);
    game::RegisterGameComponents(registry);
    host().UsePersistentSettings(&settings);
  }

  // Loads the built-in site into the host; each fault fails the test. False when nothing loaded.
  bool LoadDefaultSite() {
    platform::SceneLoad load =
        platform::LoadSceneText("oil_site.json", scenes::kOilSite, rules, host().NewScene());
    for (const auto& fault : load.faults) ADD_FAILURE() << fault.ToString();
    if (!load.scene) return false;
    host().LoadScene(std::move(load.scene));
    return true;
  }

  static platform::InputFrame Stick(platform::Vec2 stick) {
    platform::InputFrame frame;
    frame.stick = stick;
    return frame;
  }

  // Steers `worker` straight at `point` (x, z) with the joystick; false if it never gets there.
  bool WalkTo(const platform::Component& worker, platform::Vec2 point) {
    for (int frame = 0; frame < 60 * 10; ++frame) {
      const platform::Vec3 at = worker.transform().position();
      const platform::Vec2 ground{at.x, at.z};
      if (glm::distance(ground, point) < 0.15f) return true;
      Frames(1, Stick(glm::normalize(point - ground)));
    }
    return false;
  }

  // Every object of the site, shown or not yet, in hierarchy order.
  template <class Visit>
  void EachObject(Visit&& visit) {
    const auto walk = [&visit](const auto& self, platform::GameObject& object) -> void {
      visit(object);
      const platform::Transform& transform = object.transform();
      for (std::size_t i = 0; i < transform.childCount(); ++i)
        self(self, transform.GetChild(i)->gameObject());
    };
    for (platform::GameObject* root : scene().Roots()) walk(walk, *root);
  }

  // Puts `worker` at `point` without a frame (so no zone takes his load meanwhile) and the main
  // camera where following him puts it.
  void StandAt(platform::GameObject& worker, platform::Vec3 point) {
    worker.transform().SetPosition(point);
    platform::Camera::Main(scene())->gameObject().GetComponent<platform::FollowCamera>()->SnapToTarget();
  }

  platform::ComponentRegistry registry;
  platform::SceneRules rules{registry, game::tags::IsKnownTag};
  platform::MemorySettings settings;
};

// The fixture as an object of its own, for a test that plays one site after another.
class DefaultSite : public DefaultSiteFixture {
 public:
  void TestBody() override {}
  using DefaultSiteFixture::host;
  using DefaultSiteFixture::LoadDefaultSite;
  using DefaultSiteFixture::scene;
  using DefaultSiteFixture::settings;
};

}  // namespace testing_support
