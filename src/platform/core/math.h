// Rotation arithmetic the game uses: Euler angles in degrees (applied Z, then X, then Y),
// look rotations with +Z forward and +Y up, and a clamped spherical interpolation.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};

Quat EulerToQuat(const Vec3& degrees);
// Angles in [0, 360), the form an inspector shows.
Vec3 QuatToEuler(const Quat& rotation);

// The rotation whose +Z axis points along `forward` with +Y as close to `up` as possible.
// A zero forward gives the identity.
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);

// Spherical interpolation with the factor clamped to 0..1, along the shorter arc.
Quat SlerpClamped(const Quat& from, const Quat& to, float t);

Vec3 LerpClamped(const Vec3& from, const Vec3& to, float t);

}  // namespace platform
