// The follow camera: its place behind the target, a glide that does not depend on the frame rate,
// and a target that never leaves the picture however it moves.
#include "platform/graphics/follow_camera.h"

#include <gtest/gtest.h>

#include "platform/graphics/camera.h"
#include "platform/scene/host.h"
#include "support/host_fixture.h"

namespace {

using platform::FollowCamera;
using platform::GameObject;
using platform::Vec2;
using platform::Vec3;

constexpr Vec3 kCameraStart{0.0f, 14.0f, -11.0f};

// A worker at the origin and a camera looking down at it from behind, as the site is laid out.
struct Rig {
  explicit Rig(platform::Host& host) : scene(host.scene()) {
    worker = &scene.CreateObject("Player");
    GameObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.transform().SetPosition(kCameraStart);
    cameraObject.transform().SetEulerAngles({50.0f, 0.0f, 0.0f});
    camera = &cameraObject.AddComponent<platform::Camera>();
    follow = &cameraObject.AddComponent<FollowCamera>();
    follow->target = &worker->transform();
  }
  Vec3 CameraPosition() const { return follow->transform().position(); }

  platform::Scene& scene;
  GameObject* worker = nullptr;
  platform::Camera* camera = nullptr;
  FollowCamera* follow = nullptr;
};

class FollowCameraTest : public testing_support::HostFixture {};

TEST_F(FollowCameraTest, KeepsTheOffsetItStartsWithAndClosesOnIt) {
  Rig rig(host());
  Frames(1);
  EXPECT_EQ(rig.follow->offset, kCameraStart) << "taken from the scene's layout";
  EXPECT_EQ(rig.CameraPosition(), kCameraStart);

  rig.worker->transform().SetPosition({2.0f, 0.0f, 1.0f});
  Frames(1);
  const Vec3 place = Vec3(2.0f, 0.0f, 1.0f) + kCameraStart;
  const float firstGap = glm::distance(rig.CameraPosition(), place);
  EXPECT_GT(firstGap, 0.1f) << "a glide, not a jump";
  EXPECT_LT(firstGap, glm::length(Vec3(2.0f, 0.0f, 1.0f))) << "but moving towards its place";
  Seconds(2.0);
  EXPECT_LT(glm::distance(rig.CameraPosition(), place), 1e-3f);
  EXPECT_NEAR(rig.follow->transform().eulerAngles().x, 50.0f, 1e-3f) << "the angle stays the scene's";
}

TEST_F(FollowCameraTest, AnAuthoredOffsetIsKept) {
  Rig rig(host());
  rig.follow->offsetFromStart = false;
  rig.follow->offset = {0.0f, 10.0f, -8.0f};
  Frames(1);
  EXPECT_EQ(rig.CameraPosition(), Vec3(0.0f, 10.0f, -8.0f)) << "placed at once at the start";
}

// The same half second of game time in frames of different lengths ends in the same place.
TEST(FollowCameraFrameRate, TheGlideDependsOnGameTimeOnly) {
  const auto positionAfterHalfASecond = [](int framesPerSecond) {
    platform::Log log([](std::string_view) {});
    platform::Host host(log);
    Rig rig(host);
    const float dt = 1.0f / static_cast<float>(framesPerSecond);
    host.RunFrame(dt);
    // Less than the lag limit away, so only the glide decides.
    rig.worker->transform().SetPosition({1.5f, 0.0f, 1.0f});
    for (int i = 0; i < framesPerSecond / 2; ++i) host.RunFrame(dt);
    return rig.CameraPosition();
  };
  const Vec3 reference = positionAfterHalfASecond(240);
  for (const int rate : {30, 60, 144}) {
    EXPECT_LT(glm::distance(positionAfterHalfASecond(rate), reference), 1e-3f) << rate << " frames a second";
  }
}

TEST_F(FollowCameraTest, AFastOrTeleportedTargetNeverLeavesThePicture) {
  Rig rig(host());
  Frames(1);
  const Vec2 screen{1280.0f, 720.0f};
  const auto inPicture = [&] {
    const auto at = rig.camera->WorldToScreen(rig.worker->transform().position(), screen);
    return at && at->x > 0.0f && at->x < screen.x && at->y > 0.0f && at->y < screen.y;
  };
  // A sprint in a circle at 20 m/s, faster than any worker runs.
  for (int i = 0; i < 240; ++i) {
    const float angle = static_cast<float>(i) * 0.05f;
    const Vec3 at = rig.worker->transform().position() + Vec3(std::cos(angle), 0.0f, std::sin(angle)) / 3.0f;
    rig.worker->transform().SetPosition(at);
    Frames(1);
    ASSERT_LE(glm::distance(rig.CameraPosition(), at + rig.follow->offset), rig.follow->maxLag + 1e-4f);
    ASSERT_TRUE(inPicture()) << "frame " << i;
  }
  rig.worker->transform().SetPosition({40.0f, 0.0f, -30.0f});
  Frames(1);
  EXPECT_TRUE(inPicture()) << "a teleport far away";
}

TEST_F(FollowCameraTest, WithoutATargetItStaysWhereItIs) {
  Rig rig(host());
  Frames(1);
  scene().Destroy(*rig.worker);
  Frames(10);
  EXPECT_EQ(rig.CameraPosition(), kCameraStart);
  EXPECT_TRUE(log().lines().empty()) << "nothing to report: the camera just waits";
}

}  // namespace
