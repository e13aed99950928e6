// Keeps a target in view from a fixed offset and angle: in the late step, after everything has
// moved for the frame, the object glides towards the target's position plus the offset. The glide
// is exponential in game time, so it looks the same at any frame rate, and it never trails its
// place by more than `maxLag`, so a fast or teleported target never leaves the picture. The
// object's rotation is left as the scene set it.
#pragma once

#include <string_view>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

namespace platform {

class FollowCamera : public Behaviour<FollowCamera> {
 public:
  static constexpr std::string_view kTypeName = "FollowCamera";

  Ref<Transform> target;
  // From the target to the camera, in world axes.
  Vec3 offset{0.0f, 14.0f, -11.0f};
  // Takes the offset from where the camera and the target stand at the start, so the view is the
  // one the scene was laid out with.
  bool offsetFromStart = true;
  // Each second the gap to the camera's place shrinks to exp(-sharpness) of itself.
  float sharpness = 6.0f;
  // Metres the camera may trail its place.
  float maxLag = 2.5f;

  template <class V>
  void Fields(V& v) {
    v("target", target);
    v("offset", offset);
    v("offsetFromStart", offsetFromStart);
    v("sharpness", sharpness);
    v("maxLag", maxLag);
  }

  // Puts the camera in its place at once (a new scene, a teleport).
  void SnapToTarget();

  void Start() override;
  void LateUpdate() override;
};

}  // namespace platform
