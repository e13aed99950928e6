#include "platform/core/math.h"
#include "platform/core/portable_math.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace platform {

Quat EulerToQuat(const Vec3& degrees) {
  const Vec3 r = glm::radians(degrees);
  return portable::AngleAxis(r.y, kUp) * portable::AngleAxis(r.x, kRight) *
         portable::AngleAxis(r.z, kForward);
}

Vec3 QuatToEuler(const Quat& rotation) {
  // Inverse of Y * X * Z: read the pitch from the rotated forward axis's y component.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
  const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
  float x = portable::Asin(sinX);
  float y;
  float z;
  if (std::abs(sinX) < 0.9999f) {
    y = portable::Atan2(m[2][0], m[2][2]);
    z = portable::Atan2(m[0][1], m[1][1]);
  } else {  // gimbal lock: fold the roll into the yaw
    y = portable::Atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  Vec3 degrees = glm::degrees(Vec3(x, y, z));
  for (int i = 0; i < 3; ++i) {
    degrees[i] = std::fmod(degrees[i], 360.0f);
    if (degrees[i] < 0.0f) degrees[i] += 360.0f;
    if (degrees[i] >= 359.9999f) degrees[i] = 0.0f;
  }
  return degrees;
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  const float length = glm::length(forward);
  if (!(length > 1e-6f)) return kIdentity;
  const Vec3 f = forward / length;
  Vec3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) r = glm::cross(kForward, f);  // looking straight up or down
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

Quat SlerpClamped(const Quat& from, const Quat& to, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  if (t >= 1.0f) return to;
  Quat target = to;
  if (glm::dot(from, to) < 0.0f) target = -to;
  return glm::normalize(portable::Slerp(from, target, t));
}

Vec3 LerpClamped(const Vec3& from, const Vec3& to, float t) {
  return glm::mix(from, to, std::clamp(t, 0.0f, 1.0f));
}

}  // namespace platform
