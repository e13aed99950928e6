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

// A screen narrower than the reference shape sees as far to the sides as that shape would, from
// further back and with the same field: the ground on the right edge of a reference screen at the
// middle of the picture is on the right edge of a phone held upright, and the camera's own place,
// which the game moves, stays where it was.
TEST_F(CameraTest, NarrowScreensKeepTheReferenceWidthOfViewFromFurtherBack) {
  Camera& camera = MakeCamera("Main Camera", 0);
  camera.fieldOfView = 60.0f;
  camera.referenceAspect = 1.2f;
  camera.transform().SetPosition({0.0f, 10.0f, -10.0f});
  camera.transform().SetEulerAngles({45.0f, 0.0f, 0.0f});  // looking down at the origin
  const float focus = 10.0f * std::sqrt(2.0f);
  const Vec3 rightEdge{focus * std::tan(glm::radians(30.0f)) * 1.2f, 0.0f, 0.0f};

  struct Case {
    Vec2 screen;
    float rightEdgeX;  // where the reference's right edge lands
  };
  for (const Case& c : {Case{{720.0f, 1280.0f}, 720.0f}, Case{{1000.0f, 1000.0f}, 1000.0f},
                        Case{{1200.0f, 1000.0f}, 1200.0f}}) {
    EXPECT_NEAR(camera.WorldToScreen(rightEdge, c.screen)->x, c.rightEdgeX, 0.5f) << c.screen.x;
    EXPECT_NEAR(camera.WorldToScreen(Vec3(0.0f), c.screen)->y, c.screen.y / 2.0f, 0.5f)
        << "the middle of the picture stays on the same ground";
  }
  EXPECT_FLOAT_EQ(camera.VerticalFieldOfView(), 60.0f) << "the field is the set one on every screen";
  EXPECT_EQ(camera.transform().position(), Vec3(0.0f, 10.0f, -10.0f));
  const Vec3 back = camera.ViewPosition(720.0f / 1280.0f);
  EXPECT_NEAR(glm::distance(back, Vec3(0.0f)), focus * 1.2f / (720.0f / 1280.0f), 1e-3f);
  EXPECT_EQ(camera.ViewPosition(1280.0f / 720.0f), Vec3(0.0f, 10.0f, -10.0f)) << "wider screens: as placed";

  camera.referenceAspect = 0.0f;
  EXPECT_EQ(camera.ViewPosition(0.5f), Vec3(0.0f, 10.0f, -10.0f)) << "no reference: every screen alike";
  camera.fieldOfView = 400.0f;
  EXPECT_LE(camera.VerticalFieldOfView(), 179.0f) << "whatever the scene says, the field stays a view";
}

// A pull-back under 1 takes the picture from part of the way back: the same ground in the middle,
// seen larger; and world labels there are drawn larger by a share that grows as the screen narrows.
TEST_F(CameraTest, NarrowScreensPullBackPartOfTheWayAndDrawLabelsLarger) {
  Camera& camera = MakeCamera("Main Camera", 0);
  camera.referenceAspect = 1.75f;
  camera.narrowLabelScale = 1.5f;
  camera.transform().SetPosition({0.0f, 10.0f, -10.0f});
  camera.transform().SetEulerAngles({45.0f, 0.0f, 0.0f});  // looking down at the origin
  const float focus = 10.0f * std::sqrt(2.0f);
  const float upright = 720.0f / 1280.0f;
  struct Case {
    float pullBack;
    float distance;
  };
  for (const Case& c :
       {Case{1.0f, focus * 1.75f / upright}, Case{0.5f, focus * (1.0f + (1.75f / upright - 1.0f) * 0.5f)},
        Case{0.0f, focus}, Case{-1.0f, focus}}) {
    camera.narrowPullBack = c.pullBack;
    EXPECT_NEAR(glm::distance(camera.ViewPosition(upright), Vec3(0.0f)), c.distance, 1e-3f) << c.pullBack;
    EXPECT_NEAR(camera.WorldToScreen(Vec3(0.0f), {720.0f, 1280.0f})->y, 640.0f, 0.5f) << c.pullBack;
  }
  EXPECT_EQ(camera.ViewPosition(16.0f / 9.0f), Vec3(0.0f, 10.0f, -10.0f)) << "wider screens: as placed";

  struct Shape {
    float aspect;
    float scale;
  };
  for (const Shape& shape : {Shape{upright, 1.5f}, Shape{1.0f, 1.5f}, Shape{1.375f, 1.25f},
                             Shape{1.75f, 1.0f}, Shape{16.0f / 9.0f, 1.0f}})
    EXPECT_NEAR(camera.LabelScale(shape.aspect), shape.scale, 1e-5f) << shape.aspect;
}

// On those screens a set pitch turns the view steeper round the same ground point, from as far as
// before: the middle of the picture, the width of view there and the camera's heading stay; wider
// screens and the camera's own transform are left as they were.
TEST_F(CameraTest, NarrowScreensLookDownAtTheNarrowPitch) {
  Camera& camera = MakeCamera("Main Camera", 0);
  camera.fieldOfView = 60.0f;
  camera.referenceAspect = 1.2f;
  camera.narrowPitch = 70.0f;
  camera.transform().SetPosition({-10.0f, 10.0f, 0.0f});
  camera.transform().SetEulerAngles({45.0f, 90.0f, 0.0f});  // heading east, looking down at the origin
  const float focus = 10.0f * std::sqrt(2.0f);
  const Vec2 phone{720.0f, 1280.0f};
  const float aspect = phone.x / phone.y;

  const Vec3 forward = camera.ViewRotation(aspect) * platform::kForward;
  EXPECT_NEAR(glm::degrees(std::asin(-forward.y)), 70.0f, 1e-3f);
  EXPECT_NEAR(forward.z, 0.0f, 1e-5f) << "still heading east";
  EXPECT_GT(forward.x, 0.0f);
  const Vec3 eye = camera.ViewPosition(aspect);
  EXPECT_NEAR(glm::distance(eye, Vec3(0.0f)), focus * 1.2f / aspect, 1e-3f);
  const Vec2 middle = *camera.WorldToScreen(Vec3(0.0f), phone);
  EXPECT_NEAR(middle.x, phone.x / 2.0f, 0.5f);
  EXPECT_NEAR(middle.y, phone.y / 2.0f, 0.5f) << "the middle of the picture stays on the same ground";
  // Ground beside the middle (north of it, on the camera's left) at the reference's edge.
  const Vec3 leftEdge{0.0f, 0.0f, focus * std::tan(glm::radians(30.0f)) * 1.2f};
  EXPECT_NEAR(camera.WorldToScreen(leftEdge, phone)->x, 0.0f, 0.5f);

  const Vec3 ownForward = camera.transform().rotation() * platform::kForward;
  EXPECT_NEAR(glm::dot(camera.ViewRotation(1280.0f / 720.0f) * platform::kForward, ownForward), 1.0f, 1e-6f)
      << "wider screens: as placed";
  EXPECT_EQ(camera.transform().position(), Vec3(-10.0f, 10.0f, 0.0f));
  camera.narrowPitch = 0.0f;
  EXPECT_NEAR(glm::dot(camera.ViewRotation(aspect) * platform::kForward, ownForward), 1.0f, 1e-6f)
      << "no pitch set: the camera's own";
}

// They also look at ground leant towards the set centre, along each world axis by its own share,
// and screens between square and the reference shape get a part of the pitch and the lean, more
// the narrower they are, so a window dragged narrower never jumps.
TEST_F(CameraTest, NarrowScreensLeanTowardsTheCentreAndWindowsInBetweenGetAShare) {
  Camera& camera = MakeCamera("Main Camera", 0);
  camera.referenceAspect = 1.75f;
  camera.narrowPitch = 70.0f;
  camera.narrowCentre = Vec3(-8.0f, 0.0f, 20.0f);
  camera.narrowLean = Vec2(0.5f, 1.0f);
  camera.transform().SetPosition({0.0f, 10.0f, -10.0f});
  camera.transform().SetEulerAngles({45.0f, 0.0f, 0.0f});  // looking down at the origin
  // The ground at the middle of the picture.
  const auto middle = [&](float aspect) {
    const Vec3 eye = camera.ViewPosition(aspect);
    const Vec3 forward = camera.ViewRotation(aspect) * platform::kForward;
    return eye + forward * (eye.y / -forward.y);
  };
  const auto pitch = [&](float aspect) {
    return glm::degrees(std::asin(-(camera.ViewRotation(aspect) * platform::kForward).y));
  };

  const Vec3 upright = middle(720.0f / 1280.0f);
  EXPECT_NEAR(upright.x, -4.0f, 1e-3f) << "half the way to the centre's x";
  EXPECT_NEAR(upright.z, 20.0f, 1e-3f) << "all the way to its z";
  EXPECT_NEAR(pitch(1.0f), 70.0f, 1e-3f);
  EXPECT_NEAR(glm::distance(middle(1.0f), upright), 0.0f, 1e-3f) << "a square screen leans as far";

  struct Case {
    float aspect;
    float share;  // of the pitch and the lean
  };
  for (const Case& c : {Case{1.375f, 0.5f}, Case{1.6f, 0.2f}, Case{1.75f, 0.0f}, Case{16.0f / 9.0f, 0.0f}}) {
    EXPECT_NEAR(pitch(c.aspect), 45.0f + 25.0f * c.share, 1e-2f) << c.aspect;
    EXPECT_NEAR(middle(c.aspect).x, -4.0f * c.share, 1e-2f) << c.aspect;
    EXPECT_NEAR(middle(c.aspect).z, 20.0f * c.share, 1e-2f) << c.aspect;
  }
  EXPECT_EQ(camera.ViewPosition(16.0f / 9.0f), Vec3(0.0f, 10.0f, -10.0f)) << "wider screens: as placed";

  camera.narrowLean = Vec2(0.0f);
  EXPECT_NEAR(glm::distance(middle(0.5f), Vec3(0.0f)), 0.0f, 1e-3f) << "no lean: the camera's own ground";
}

}  // namespace
