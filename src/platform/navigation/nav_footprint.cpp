// Projects world collision shapes onto the ground for the navigation grid.
#include "platform/navigation/nav_footprint.h"
#include "platform/core/portable_math.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace platform {
namespace {

glm::vec2 Ground(const glm::vec3& v) {
  return {v.x, v.z};
}

NavFootprint BoxFootprint(const Box& box) {
  // The axis that lies flattest turns the rectangle; the others only widen it.
  int level = 0;
  for (int i = 1; i < 3; ++i) {
    if (std::abs(box.rotation[i].y) < std::abs(box.rotation[level].y)) level = i;
  }
  const glm::vec2 heading = Ground(box.rotation[level]);
  // The same sense as a transform's yaw: a quarter turn takes +X to -Z.
  const float yaw = portable::Atan2(-heading.y, heading.x);
  const glm::vec2 axisX{portable::Cos(yaw), -portable::Sin(yaw)};
  const glm::vec2 axisZ{portable::Sin(yaw), portable::Cos(yaw)};
  glm::vec2 half{0.0f};
  for (int corner = 0; corner < 8; ++corner) {
    glm::vec3 offset{0.0f};
    for (int i = 0; i < 3; ++i) {
      offset += box.rotation[i] * (((corner >> i) & 1) ? box.halfExtents[i] : -box.halfExtents[i]);
    }
    const glm::vec2 ground = Ground(offset);
    half = glm::max(half, glm::abs(glm::vec2(glm::dot(ground, axisX), glm::dot(ground, axisZ))));
  }
  return NavBox{.center = Ground(box.center), .halfSize = half, .yawDegrees = glm::degrees(yaw)};
}

}  // namespace

std::optional<NavFootprint> FootprintOf(const Shape& shape, const NavBand& band) {
  if (IsEmpty(shape)) return std::nullopt;
  const Aabb bounds = BoundsOf(shape);
  if (bounds.IsEmpty() || bounds.max.y <= band.bottom || bounds.min.y >= band.top) return std::nullopt;
  if (const auto* box = std::get_if<Box>(&shape)) return BoxFootprint(*box);
  if (const auto* sphere = std::get_if<Sphere>(&shape)) {
    return NavRound{.a = Ground(sphere->center), .b = Ground(sphere->center), .radius = sphere->radius};
  }
  const auto& capsule = std::get<Capsule>(shape);
  return NavRound{.a = Ground(capsule.p0), .b = Ground(capsule.p1), .radius = capsule.radius};
}

}  // namespace platform
