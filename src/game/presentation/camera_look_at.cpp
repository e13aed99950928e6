#include "game/presentation/camera_look_at.h"

#include "platform/core/math.h"
#include "platform/core/transform.h"
#include "platform/graphics/camera.h"

namespace game {

void CameraLookAt::Update() {
  // Without a main camera there is no way to face; the object keeps the rotation it has.
  const platform::Camera* camera = platform::Camera::Main(scene());
  if (!camera) return;
  const platform::Vec3 forward = camera->transform().forward();
  if (forward != facedForward_) {
    facedForward_ = forward;
    facing_ = platform::LookRotation(forward, platform::kUp);
    facedStamp_ = 0;
  }
  if (transform().poseStamp() == facedStamp_) return;
  transform().SetRotation(facing_);
  facedStamp_ = transform().poseStamp();
}

}  // namespace game
