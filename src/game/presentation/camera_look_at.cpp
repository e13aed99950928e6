#include "game/presentation/camera_look_at.h"

#include <cstdint>
#include <limits>

#include "platform/core/math.h"
#include "platform/core/transform.h"
#include "platform/graphics/camera.h"
#include "platform/scene/scene.h"

namespace game {
namespace {

// The main camera and the facing made from its forward direction, shared by every label: found
// and made once a frame rather than once a label. They hold while the scene's make-up (which
// cameras are live) and the camera's pose stay as they were; structure stamps are unique across
// scenes, so a new scene never meets the last one's camera.
struct SharedFacing {
  std::uint64_t structureStamp = 0;
  platform::Ref<const platform::Camera> camera;
  std::uint64_t cameraStamp = 0;
  platform::Vec3 forward{std::numeric_limits<float>::quiet_NaN()};
  platform::Quat facing = platform::kIdentity;
};

SharedFacing sharedFacing;

// The facing for the main camera now; nullptr without one.
const SharedFacing* FacingOf(const platform::Scene& scene) {
  SharedFacing& shared = sharedFacing;
  if (scene.structureStamp() != shared.structureStamp) {
    shared.structureStamp = scene.structureStamp();
    shared.camera = platform::Camera::Main(scene);
    shared.cameraStamp = 0;
  }
  if (!shared.camera) return nullptr;
  const platform::Transform& eye = shared.camera->transform();
  if (eye.poseStamp() != shared.cameraStamp) {
    shared.cameraStamp = eye.poseStamp();
    const platform::Vec3 forward = eye.forward();
    if (forward != shared.forward) {
      shared.forward = forward;
      shared.facing = platform::LookRotation(forward, platform::kUp);
    }
  }
  return &shared;
}

}  // namespace

void CameraLookAt::Update() {
  // Without a main camera there is no way to face; the object keeps the rotation it has.
  const SharedFacing* shared = FacingOf(scene());
  if (!shared) return;
  if (shared->forward != facedForward_) {
    facedForward_ = shared->forward;
    facing_ = shared->facing;
    facedStamp_ = 0;
  }
  if (transform().poseStamp() == facedStamp_) return;
  transform().SetRotation(facing_);
  facedStamp_ = transform().poseStamp();
}

}  // namespace game
