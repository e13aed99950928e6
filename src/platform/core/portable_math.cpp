#include "platform/core/portable_math.h"

#include <limits>

namespace platform::portable {

Quat AngleAxis(float radians, const Vec3& axis) {
  const float half = radians * 0.5f;
  const float s = Sin(half);
  return Quat(Cos(half), axis.x * s, axis.y * s, axis.z * s);
}

Quat Slerp(const Quat& from, const Quat& to, float t) {
  // Along the shorter arc: q and -q are the same rotation.
  Quat target = to;
  float cosTheta = glm::dot(from, to);
  if (cosTheta < 0.0f) {
    target = -to;
    cosTheta = -cosTheta;
  }
  // Nearly the same rotation: sin(angle) would divide by almost nothing; a straight blend is exact enough.
  if (cosTheta > 1.0f - std::numeric_limits<float>::epsilon()) {
    return Quat(glm::mix(from.w, target.w, t), glm::mix(from.x, target.x, t), glm::mix(from.y, target.y, t),
                glm::mix(from.z, target.z, t));
  }
  const float angle = Acos(cosTheta);
  return (Sin((1.0f - t) * angle) * from + Sin(t * angle) * target) / Sin(angle);
}

}  // namespace platform::portable
