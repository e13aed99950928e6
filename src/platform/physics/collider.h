// Collider components: a box, sphere or capsule in the object's local frame (the object's
// scale applies). A collider takes part in physics while it is enabled on an active object;
// it blocks rigid bodies unless it is a trigger, and reports trigger events with bodies.
// Its layer is its object's layer.
//
// Shape values are set through setters so that the physics world hears of the change at once
// (rays see it before the next step); the scene binds them by name like any field.
#pragma once

#include <cstdint>
#include <limits>
#include <string_view>
#include <variant>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/physics/collision_shapes.h"

namespace platform {

class Physics;
class Rigidbody;

using LocalShape = std::variant<LocalBox, LocalSphere, LocalCapsule>;

class Collider : public Component {
 public:
  Collider() = default;
  // A copy (a template's instance) starts unregistered; it registers when it comes alive.
  Collider(const Collider& other) : Component(other), isTrigger_(other.isTrigger_), center_(other.center_) {}
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool isTrigger);
  const Vec3& center() const { return center_; }
  void SetCenter(const Vec3& center);

  virtual LocalShape localShape() const = 0;
  // The shape placed by the object's current transform.
  Shape WorldShape() const;
  // The body this collider moves with: on its object or the nearest parent that has one.
  Rigidbody* attachedRigidbody() const;

  void OnEnable() final;
  void OnDisable() final;

 protected:
  template <class V>
  void ColliderFields(V& v) {
    v("isTrigger", isTrigger_);
    v("center", center_);
  }
  void ShapeChanged();

 private:
  friend class Physics;
  static constexpr std::uint32_t kUnregistered = std::numeric_limits<std::uint32_t>::max();

  bool isTrigger_ = false;
  Vec3 center_{0.0f};
  Physics* physics_ = nullptr;  // while registered
  std::uint32_t slot_ = kUnregistered;
  std::uint64_t serial_ = 0;  // new at each registration: old overlaps of this collider lapse
};

class BoxCollider : public Behaviour<BoxCollider, Collider> {
 public:
  static constexpr std::string_view kTypeName = "BoxCollider";
  template <class V>
  void Fields(V& v) {
    ColliderFields(v);
    v("size", size_);
  }

  const Vec3& size() const { return size_; }
  void SetSize(const Vec3& size);
  LocalShape localShape() const override { return LocalBox{.center = center(), .size = size_}; }

 private:
  Vec3 size_{1.0f};
};

class SphereCollider : public Behaviour<SphereCollider, Collider> {
 public:
  static constexpr std::string_view kTypeName = "SphereCollider";
  template <class V>
  void Fields(V& v) {
    ColliderFields(v);
    v("radius", radius_);
  }

  float radius() const { return radius_; }
  void SetRadius(float radius);
  LocalShape localShape() const override { return LocalSphere{.center = center(), .radius = radius_}; }

 private:
  float radius_ = 0.5f;
};

class CapsuleCollider : public Behaviour<CapsuleCollider, Collider> {
 public:
  static constexpr std::string_view kTypeName = "CapsuleCollider";
  template <class V>
  void Fields(V& v) {
    ColliderFields(v);
    v("radius", radius_);
    v("height", height_);
    v("direction", direction_);
  }

  float radius() const { return radius_; }
  void SetRadius(float radius);
  float height() const { return height_; }
  void SetHeight(float height);
  Axis direction() const { return direction_; }
  void SetDirection(Axis direction);
  LocalShape localShape() const override {
    return LocalCapsule{.center = center(), .radius = radius_, .height = height_, .direction = direction_};
  }

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  Axis direction_ = Axis::Y;
};

}  // namespace platform
