// Axis-aligned bounding boxes: what the broad phase sorts colliders by.
#pragma once

#include <glm/common.hpp>
#include <glm/vec3.hpp>

namespace platform {

struct Aabb {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};

  // An empty box (min above max) overlaps nothing, itself included; NaN corners count as empty.
  bool IsEmpty() const { return !(min.x <= max.x && min.y <= max.y && min.z <= max.z); }

  // Touching boxes overlap: the exact shape test afterwards decides.
  bool Overlaps(const Aabb& other) const {
    return !IsEmpty() && !other.IsEmpty() && min.x <= other.max.x && other.min.x <= max.x &&
           min.y <= other.max.y && other.min.y <= max.y && min.z <= other.max.z && other.min.z <= max.z;
  }

  bool Contains(const Aabb& other) const {
    return !IsEmpty() && !other.IsEmpty() && min.x <= other.min.x && min.y <= other.min.y &&
           min.z <= other.min.z && other.max.x <= max.x && other.max.y <= max.y && other.max.z <= max.z;
  }

  Aabb Expanded(float margin) const { return {min - glm::vec3(margin), max + glm::vec3(margin)}; }
};

inline Aabb EmptyAabb() {
  return {glm::vec3(1.0f), glm::vec3(-1.0f)};
}

inline Aabb Union(const Aabb& a, const Aabb& b) {
  if (a.IsEmpty()) return b;
  if (b.IsEmpty()) return a;
  return {glm::min(a.min, b.min), glm::max(a.max, b.max)};
}

}  // namespace platform
