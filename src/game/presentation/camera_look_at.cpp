#include "game/presentation/camera_look_at.h"

#include "platform/core/math.h"
#include "platform/core/transform.h"
#include "platform/graphics/camera.h"

namespace game {

void CameraLookAt::Update() {
  // Without a main camera there is no way to face; the object keeps the rotation it has.
  const platform::Camera* camera = platform::Camera::Main(scene());
  if (!camera) return;
  transform().SetRotation(platform::LookRotation(camera->transform().forward(), platform::kUp));
}

}  // namespace game
