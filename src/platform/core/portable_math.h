// Float functions that give the same bits on the desktop and in the browser. Their C libraries
// (glibc, and musl compiled to WebAssembly) round their float sin, cos, exp and friends
// differently in the last place; in double they agree to far better than a float's rounding, so
// each function here is computed in double and rounded once to float. Everything that plays the
// game (moves, turns, tweens, walks, lays out the screen) uses these instead of std:: or glm's own,
// so a recorded game replays to the same state on every build (see scene_hash.h).
#pragma once

#include <cmath>

#include "platform/core/math.h"

namespace platform::portable {

inline float Sin(float x) {
  return static_cast<float>(std::sin(static_cast<double>(x)));
}
inline float Cos(float x) {
  return static_cast<float>(std::cos(static_cast<double>(x)));
}
inline float Tan(float x) {
  return static_cast<float>(std::tan(static_cast<double>(x)));
}
inline float Asin(float x) {
  return static_cast<float>(std::asin(static_cast<double>(x)));
}
inline float Acos(float x) {
  return static_cast<float>(std::acos(static_cast<double>(x)));
}
inline float Atan(float x) {
  return static_cast<float>(std::atan(static_cast<double>(x)));
}
inline float Atan2(float y, float x) {
  return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}
inline float Exp(float x) {
  return static_cast<float>(std::exp(static_cast<double>(x)));
}
inline float Exp2(float x) {
  return static_cast<float>(std::exp2(static_cast<double>(x)));
}
inline float Log(float x) {
  return static_cast<float>(std::log(static_cast<double>(x)));
}

// A turn of `radians` about the unit vector `axis`, as glm::angleAxis.
Quat AngleAxis(float radians, const Vec3& axis);
// Spherical interpolation along the shorter arc, as glm::slerp (t is not clamped).
Quat Slerp(const Quat& from, const Quat& to, float t);

}  // namespace platform::portable
