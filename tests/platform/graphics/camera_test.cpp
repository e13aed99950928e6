// The camera that draws, the main camera, and where world points land on the screen.
#include "platform/graphics/camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include <glm/trigonometric.hpp>

#include "support/host_fixture.h"

namespace {

using platform::Camera;
using platform::GameObject;
using platform::Vec2;
using platform::Vec3;

class CameraTest : public testing_support::HostFixture {
 protected:
  Camera& MakeCamera(std::string name, int priority, bool active = true) {
    GameObject& object = scene().CreateObject(std::move(name));
    object.SetActive(active);
    Camera& camera = object.AddComponent<Camera>();
    camera.priority = priority;
    return camera;
  }
};

TEST_F(CameraTest, TheLiveCameraWithTheHighestPriorityDraws) {
  EXPECT_EQ(Camera::Active(scene()), nullptr);
  Camera& main = MakeCamera("Main Camera", 10);
  Camera& drill = MakeCamera("DrillCamera", 20, false);
  EXPECT_EQ(Camera::Active(scene()), &main);

  drill.gameObject().SetActive(true);
  EXPECT_EQ(Camera::Active(scene()), &drill) << "the drill camera takes the view with the main one still on";
  drill.gameObject().SetActive(false);
  EXPECT_EQ(Camera::Active(scene()), &main);

  drill.gameObject().SetActive(true);
  drill.SetEnabled(false);
  EXPECT_EQ(Camera::Active(scene()), &main) << "a disabled camera does not draw";
}

TEST_F(CameraTest, AmongEqualPrioritiesTheOneEnabledLastDraws) {
  Camera& first = MakeCamera("First", 5);
  Camera& second = MakeCamera("Second", 5);
  EXPECT_EQ(Camera::Active(scene()), &second);
  first.gameObject().SetActive(false);
  first.gameObject().SetActive(true);
  EXPECT_EQ(Camera::Active(scene()), &first);
  scene().Destroy(first.gameObject());
  Frames(1);
  EXPECT_EQ(Camera::Active(scene()), &second);
}

TEST_F(CameraTest, TheMainCameraIsTheOneTaggedMainCamera) {
  MakeCamera("DrillCamera", 20);
  EXPECT_EQ(Camera::Main(scene()), nullptr);
  Camera& main = MakeCamera("Main Camera", 0);
  main.gameObject().tag = platform::kMainCameraTag;
  EXPECT_EQ(Camera::Main(scene()), &main) << "tagged, whatever the priorities";
  main.gameObject().SetActive(false);
  EXPECT_EQ(Camera::Main(scene()), nullptr);
}

TEST_F(CameraTest, AmongTaggedCamerasTheOneEnabledFirstIsMainUntilItGoes) {
  Camera& first = MakeCamera("First", 0);
  Camera& second = MakeCamera("Second", 0);
  first.gameObject().tag = second.gameObject().tag = platform::kMainCameraTag;
  EXPECT_EQ(Camera::Main(scene()), &first);

  first.SetEnabled(false);
  first.SetEnabled(true);
  EXPECT_EQ(Camera::Main(scene()), &second) << "enabled again, the first is now the later one";

  scene().Destroy(second.gameObject());
  EXPECT_EQ(Camera::Main(scene()), &first) << "an object going at the end of the frame no longer counts";
  EXPECT_EQ(Camera::Active(scene()), &first);
  Frames(1);
  EXPECT_EQ(Camera::Main(scene()), &first);
}

TEST_F(CameraTest, WorldPointsLandWhereTheCameraSeesThem) {
  Camera& camera = MakeCamera("Main Camera", 0);
  const Vec2 screen{1280.0f, 720.0f};
  const Vec2 centre = *camera.WorldToScreen({0.0f, 0.0f, 5.0f}, screen);
  EXPECT_NEAR(centre.x, 640.0f, 1e-3f);
  EXPECT_NEAR(centre.y, 360.0f, 1e-3f);
  EXPECT_GT(camera.WorldToScreen({1.0f, 0.0f, 5.0f}, screen)->x, 640.0f) << "+X is on the right";
  EXPECT_LT(camera.WorldToScreen({0.0f, 1.0f, 5.0f}, screen)->y, 360.0f) << "+Y is up the screen";
  EXPECT_EQ(camera.WorldToScreen({0.0f, 0.0f, -5.0f}, screen), std::nullopt);

  camera.transform().SetEulerAngles({0.0f, 90.0f, 0.0f});  // now looking along +X
  const Vec2 turned = *camera.WorldToScreen({5.0f, 0.0f, 0.0f}, screen);
  EXPECT_NEAR(turned.x, 640.0f, 1e-3f);
  EXPECT_GT(camera.WorldToScreen({5.0f, 0.0f, -1.0f}, screen)->x, 640.0f) << "-Z is on the right";
}

TEST_F(CameraTest, FieldOfViewWidensWhatIsSeen) {
  Camera& camera = MakeCamera("Main Camera", 0);
  const Vec2 screen{1280.0f, 720.0f};
  camera.fieldOfView = 30.0f;
  const float narrow = camera.WorldToScreen({0.0f, 1.0f, 5.0f}, screen)->y;
  camera.fieldOfView = 90.0f;
  const float wide = camera.WorldToScreen({0.0f, 1.0f, 5.0f}, screen)->y;
  EXPECT_LT(narrow, wide) << "the same point sits nearer the centre with a wider view";
}

// A screen narrower than the reference shape sees as far to the sides as that shape would: the
// point on the right edge of a reference screen is on the right edge of a phone held upright.
TEST_F(CameraTest, NarrowScreensKeepTheReferenceWidthOfView) {
  Camera& camera = MakeCamera("Main Camera", 0);
  camera.fieldOfView = 60.0f;
  camera.referenceAspect = 1.2f;
  const float depth = 10.0f;
  const Vec3 rightEdge{depth * std::tan(glm::radians(30.0f)) * 1.2f, 0.0f, depth};

  struct Case {
    Vec2 screen;
    float rightEdgeX;  // where the reference's right edge lands
  };
  for (const Case& c : {Case{{720.0f, 1280.0f}, 720.0f}, Case{{1000.0f, 1000.0f}, 1000.0f}}) {
    EXPECT_NEAR(camera.WorldToScreen(rightEdge, c.screen)->x, c.rightEdgeX, 0.5f) << c.screen.x;
  }
  EXPECT_FLOAT_EQ(camera.VerticalFieldOfView(1280.0f / 720.0f), 60.0f) << "wider screens keep the set field";
  EXPECT_FLOAT_EQ(camera.VerticalFieldOfView(1.2f), 60.0f);

  camera.referenceAspect = 0.0f;
  EXPECT_FLOAT_EQ(camera.VerticalFieldOfView(0.5f), 60.0f) << "no reference: the field stays as set";
  camera.referenceAspect = 1e6f;
  EXPECT_LE(camera.VerticalFieldOfView(0.5f), 179.0f) << "however narrow the screen, the field stays a view";
}

}  // namespace
