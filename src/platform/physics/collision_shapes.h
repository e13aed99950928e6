// Collision shapes in world space and the exact tests between them.
//
// A collider describes its shape in its object's frame (LocalBox, LocalSphere, LocalCapsule);
// MakeWorldShape places it with the object's world matrix, scale included. Sizes that are zero,
// negative or not finite, and matrices that are not finite or collapse an axis, give EmptyShape:
// it overlaps nothing, is hit by no ray and has empty bounds, so a bad scene value never turns
// into NaN further on.
//
// Inside: bounds, overlap for every pair of kinds, penetration (how to push a moving shape out of
// a fixed one, so a body can slide along what it touches) and ray casts. Touching is not
// overlapping: shapes overlap only when they share volume.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <variant>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/core/enum_names.h"
#include "platform/physics/aabb.h"

namespace platform {

enum class Axis : std::uint8_t { X = 0, Y = 1, Z = 2 };
constexpr std::array<EnumName<Axis>, 3> EnumNames(Axis) {
  return {{{"X", Axis::X}, {"Y", Axis::Y}, {"Z", Axis::Z}}};
}

// Shapes in an object's local frame, as colliders describe them.
struct LocalBox {
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};  // full edge lengths
};

struct LocalSphere {
  glm::vec3 center{0.0f};
  float radius = 0.5f;
};

struct LocalCapsule {
  glm::vec3 center{0.0f};
  float radius = 0.5f;
  float height = 2.0f;  // end to end, caps included; shorter than two radii gives a sphere
  Axis direction = Axis::Y;
};

// Shapes in world space.
struct EmptyShape {
  bool operator==(const EmptyShape&) const = default;
};

struct Sphere {
  glm::vec3 center{0.0f};
  float radius = 0.0f;
  bool operator==(const Sphere&) const = default;
};

// Every point within `radius` of the segment p0..p1.
struct Capsule {
  glm::vec3 p0{0.0f};
  glm::vec3 p1{0.0f};
  float radius = 0.0f;
  bool operator==(const Capsule&) const = default;
};

// The columns of `rotation` are the box's unit axes.
struct Box {
  glm::vec3 center{0.0f};
  glm::mat3 rotation{1.0f};
  glm::vec3 halfExtents{0.0f};
  bool operator==(const Box&) const = default;
};

using Shape = std::variant<EmptyShape, Sphere, Capsule, Box>;

Shape MakeWorldShape(const LocalBox& local, const glm::mat4& world);
Shape MakeWorldShape(const LocalSphere& local, const glm::mat4& world);
Shape MakeWorldShape(const LocalCapsule& local, const glm::mat4& world);
// What MakeWorldShape gives for `world`, made from `placed`, which it gave for the same local shape
// (centred at `localCenter`) and a matrix with the same rotation and scale: only the centre of a
// box or a sphere moves. Nothing for the other shapes, which take the whole work.
std::optional<Shape> MovedWorldShape(const Shape& placed, const glm::vec3& localCenter,
                                     const glm::mat4& world);

bool IsEmpty(const Shape& shape);
Aabb BoundsOf(const Shape& shape);
Shape Translated(const Shape& shape, const glm::vec3& offset);

bool Overlaps(const Shape& a, const Shape& b);

struct Contact {
  glm::vec3 normal{0.0f};  // unit, from the fixed shape towards the moving one
  float depth = 0.0f;      // moving the moving shape this far along `normal` separates them
};

// The push that takes `moving` out of `fixed`, or nothing when they do not overlap.
std::optional<Contact> Penetration(const Shape& moving, const Shape& fixed);

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
  float maxDistance = 0.0f;
};

struct RayHit {
  float distance = 0.0f;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
};

// The first point where the ray enters the shape, within maxDistance. A ray that starts inside
// the shape does not hit it.
std::optional<RayHit> RayCast(const Ray& ray, const Shape& shape);

}  // namespace platform
