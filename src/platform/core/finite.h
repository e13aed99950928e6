// Whether every component of a vector, quaternion or matrix is finite (neither infinite nor NaN):
// what the engine checks before it lets a value from outside into its sums. A single number
// takes std::isfinite.
#pragma once

#include <cmath>

#include <glm/fwd.hpp>

namespace platform {

template <glm::length_t L, class T, glm::qualifier Q>
bool IsFinite(const glm::vec<L, T, Q>& v) {
  for (glm::length_t i = 0; i < L; ++i)
    if (!std::isfinite(v[i])) return false;
  return true;
}

template <class T, glm::qualifier Q>
bool IsFinite(const glm::qua<T, Q>& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

template <glm::length_t C, glm::length_t R, class T, glm::qualifier Q>
bool IsFinite(const glm::mat<C, R, T, Q>& m) {
  for (glm::length_t c = 0; c < C; ++c)
    if (!IsFinite(m[c])) return false;
  return true;
}

}  // namespace platform
