// What counts towards a run's state hash from a component's declared fields: every field but those
// only the drawing side reads, so tuning how a phone frames the picture leaves a recording's
// hashes as they were, while the camera's place and which camera draws still count.
#include "platform/core/state_hasher.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/graphics/camera.h"
#include "support/host_fixture.h"

namespace {

using platform::Camera;
using platform::Vec2;
using platform::Vec3;

class StateHasherTest : public testing_support::HostFixture {
 protected:
  static std::uint64_t HashOf(Camera& camera) {
    const platform::StateHasher::Ordinals ordinals;
    platform::StateHasher hasher(ordinals);
    camera.HashFields(hasher);
    hasher.Add(camera.transform().position());
    return hasher.value();
  }
};

TEST_F(StateHasherTest, TheFramingForAScreensShapeIsNoPartOfTheState) {
  Camera& camera = scene().CreateObject("Main Camera").AddComponent<Camera>();
  const std::uint64_t before = HashOf(camera);

  camera.referenceAspect = 1.75f;
  camera.narrowPullBack = 0.5f;
  camera.narrowPitch = 62.0f;
  camera.narrowCentre = Vec3(-2.0f, 0.0f, -6.0f);
  camera.narrowLean = Vec2(0.6f, 1.0f);
  EXPECT_EQ(HashOf(camera), before) << "framing for phones held upright changes no game state";

  const std::function<void()> changes[] = {[&] { camera.priority = 5; },
                                           [&] {
                                             camera.transform().SetPosition({0.0f, 14.0f, -11.0f});
                                           }};
  std::uint64_t last = HashOf(camera);
  for (const auto& change : changes) {
    change();
    EXPECT_NE(HashOf(camera), last) << "which camera draws and where it stands still count";
    last = HashOf(camera);
  }
}

}  // namespace
