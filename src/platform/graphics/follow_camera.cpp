// The follow step: an exponential approach to the target's offset point, bounded by the lag.
#include "platform/graphics/follow_camera.h"
#include "platform/core/portable_math.h"

#include <algorithm>
#include <cmath>

#include "platform/core/time.h"

namespace platform {

void FollowCamera::SnapToTarget() {
  if (const Transform* followed = target.Get()) transform().SetPosition(followed->position() + offset);
}

void FollowCamera::Start() {
  const Transform* followed = target.Get();
  if (!followed) return;
  if (offsetFromStart) offset = transform().position() - followed->position();
  SnapToTarget();
}

void FollowCamera::LateUpdate() {
  const Transform* followed = target.Get();
  if (!followed) return;
  const Vec3 place = followed->position() + offset;
  const float keep = portable::Exp(-std::max(sharpness, 0.0f) * time().deltaTime);
  Vec3 lag = (transform().position() - place) * keep;
  const float lagLength = glm::length(lag);
  const float limit = std::max(maxLag, 0.0f);
  if (lagLength > limit) lag *= limit / lagLength;
  transform().SetPosition(place + lag);
}

}  // namespace platform
