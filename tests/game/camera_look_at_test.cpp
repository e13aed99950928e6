// Camera facing: labels lie parallel to the main camera's picture, whatever else turns them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string_view>

#include "game/presentation/camera_look_at.h"
#include "platform/core/math.h"
#include "platform/core/transform.h"
#include "platform/graphics/camera.h"
#include "platform/scene/host.h"
#include "platform/scene/scene.h"
#include "support/host_fixture.h"

namespace {

using platform::GameObject;
using platform::Vec3;

// Turns the camera in the frame step, so that the labels made before it and after it see the
// camera before and after the turn.
class TurnsTheCameraInTheFrame : public platform::Behaviour<TurnsTheCameraInTheFrame> {
 public:
  static constexpr std::string_view kTypeName = "TurnsTheCameraInTheFrame";
  platform::Transform* camera = nullptr;
  void Update() override { camera->SetEulerAngles({20.0f, 60.0f, 0.0f}); }
};

GameObject& AddCamera(platform::Scene& scene, const char* name, const Vec3& eulerAngles) {
  GameObject& camera = scene.CreateObject(name);
  camera.tag = "MainCamera";
  camera.transform().SetEulerAngles(eulerAngles);
  camera.AddComponent<platform::Camera>();
  return camera;
}

class CameraLookAtTest : public testing_support::HostFixture {
 protected:
  CameraLookAtTest() {
    mainCamera = &AddCamera(scene(), "Main Camera", {50.0f, 0.0f, 0.0f});
    mainCamera->transform().SetPosition({0.0f, 14.0f, -11.0f});
  }

  GameObject& Label(const char* name, Vec3 position, GameObject* parent = nullptr) {
    GameObject& label = scene().CreateObject(name, parent);
    label.transform().SetPosition(position);
    label.AddComponent<game::CameraLookAt>();
    return label;
  }

  // The forward vector alone leaves roll about it free, so the right and up axes are checked as
  // well.
  static void ExpectFacesAlong(const platform::Transform& t, const Vec3& forward) {
    const Vec3 f = t.forward();
    EXPECT_NEAR(f.x, forward.x, 1e-5f);
    EXPECT_NEAR(f.y, forward.y, 1e-5f);
    EXPECT_NEAR(f.z, forward.z, 1e-5f);
    const Vec3 up = t.rotation() * platform::kUp;
    // A right axis with zero y also fits a label rolled by 180 degrees, which the up check below
    // rules out.
    EXPECT_NEAR((t.rotation() * platform::kRight).y, 0.0f, 1e-5f) << "no roll: the label's rows stay level";
    EXPECT_GT(up.y, 0.0f) << "upright, not upside down";
  }

  GameObject* mainCamera = nullptr;
};

TEST_F(CameraLookAtTest, LabelsAnywhereOnTheScreenTakeTheCamerasRotation) {
  GameObject& left = Label("Left", {-8.0f, 2.0f, 3.0f});
  GameObject& right = Label("Right", {9.0f, 0.5f, 12.0f});
  Frames(1);
  const Vec3 cameraForward = mainCamera->transform().forward();
  ExpectFacesAlong(left.transform(), cameraForward);
  const platform::Quat a = left.transform().rotation();
  const platform::Quat b = right.transform().rotation();
  // A quaternion and its negation are the same rotation, hence the absolute value. Labels at x =
  // -8 and x = 9 that each aimed at the camera would differ in yaw and bring the dot product below
  // 1.
  EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-6f) << "parallel to the picture, not pointing at the camera";
}

TEST_F(CameraLookAtTest, ARotationGivenByAnythingElseIsReplacedOnTheNextFrame) {
  GameObject& worker = scene().CreateObject("Worker");
  GameObject& label = Label("Counter", {0.0f, 2.7f, 0.0f}, &worker);
  Frames(1);
  label.transform().SetEulerAngles({0.0f, 90.0f, 30.0f});
  // The label is a child, so this turn carries it round on top of the rotation just given to it.
  worker.transform().SetEulerAngles({0.0f, 180.0f, 0.0f});  // the worker turns round
  Frames(1);
  ExpectFacesAlong(label.transform(), mainCamera->transform().forward());
}

TEST_F(CameraLookAtTest, TheLabelFollowsTheCameraTurning) {
  GameObject& label = Label("Sign", {0.0f, 1.0f, 0.0f});
  Frames(1);
  mainCamera->transform().SetEulerAngles({30.0f, -45.0f, 0.0f});
  Frames(1);
  ExpectFacesAlong(label.transform(), mainCamera->transform().forward());
}

TEST_F(CameraLookAtTest, OnlyTheMainCameraCountsAndWithoutOneTheLabelKeepsItsRotation) {
  GameObject& drill = scene().CreateObject("Drill Camera");
  drill.transform().SetEulerAngles({10.0f, 90.0f, 0.0f});
  // This camera lacks the MainCamera tag, so a choice made by priority would turn the label to yaw
  // 90 and fail the check below.
  drill.AddComponent<platform::Camera>().priority = 10;  // draws over the main one
  GameObject& label = Label("Sign", {0.0f, 1.0f, 0.0f});
  Frames(1);
  ExpectFacesAlong(label.transform(), mainCamera->transform().forward());

  // The drill camera is now the only active one, and the label must not fall back to it.
  mainCamera->SetActive(false);
  const platform::Quat before = label.transform().rotation();
  Frames(2);
  // Exact equality, since an untouched rotation has no rounding to allow for.
  EXPECT_EQ(label.transform().rotation(), before);
  EXPECT_THAT(log().lines(), testing::IsEmpty());
}

// Every label faces the camera as it stands when the label's turn comes in the frame, and the
// next main camera, or another scene's, as soon as it is the one.
TEST_F(CameraLookAtTest, ACameraTurnedInTheFrameStepIsFacedByTheLabelsThatComeAfter) {
  GameObject& before = Label("Before", {0.0f, 1.0f, 0.0f});
  scene().CreateObject("Turner").AddComponent<TurnsTheCameraInTheFrame>().camera = &mainCamera->transform();
  GameObject& after = Label("After", {2.0f, 1.0f, 0.0f});
  const Vec3 untouched = mainCamera->transform().forward();
  Frames(1);
  ExpectFacesAlong(before.transform(), untouched);
  ExpectFacesAlong(after.transform(), mainCamera->transform().forward());
  Frames(1);
  ExpectFacesAlong(before.transform(), mainCamera->transform().forward());
}

TEST_F(CameraLookAtTest, WhenTheMainCameraGoesTheNextOneIsFaced) {
  GameObject& next = AddCamera(scene(), "Next Camera", {30.0f, -45.0f, 0.0f});
  GameObject& label = Label("Sign", {0.0f, 1.0f, 0.0f});
  Frames(1);
  ExpectFacesAlong(label.transform(), mainCamera->transform().forward());
  mainCamera->SetActive(false);
  Frames(1);
  ExpectFacesAlong(label.transform(), next.transform().forward());
}

TEST_F(CameraLookAtTest, EachSceneFacesItsOwnCamera) {
  GameObject& label = Label("Sign", {0.0f, 1.0f, 0.0f});
  Frames(1);
  platform::Host other(log());
  GameObject& otherCamera = AddCamera(other.scene(), "Other Camera", {10.0f, 120.0f, 0.0f});
  GameObject& otherLabel = other.scene().CreateObject("Other Sign");
  otherLabel.AddComponent<game::CameraLookAt>();
  other.RunFrame(kDt);
  ExpectFacesAlong(otherLabel.transform(), otherCamera.transform().forward());
  label.transform().SetEulerAngles({0.0f, 10.0f, 0.0f});
  Frames(1);
  ExpectFacesAlong(label.transform(), mainCamera->transform().forward());
}

}  // namespace
