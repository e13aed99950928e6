#include "platform/physics/collider.h"

#include "platform/core/game_object.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene.h"

namespace platform {

Collider::~Collider() {
  if (physics_) physics_->Unregister(*this);
}

void Collider::OnEnable() {
  scene().physics().Register(*this);
}

void Collider::OnDisable() {
  if (physics_) physics_->Unregister(*this);
}

void Collider::SetIsTrigger(bool isTrigger) {
  // Readers that list only solid colliders, or only triggers, look again: those that cared for the
  // object as it was and those that care for it now.
  const bool switched = isTrigger_ != isTrigger;
  if (switched) scene().StructureChanged(gameObject());
  isTrigger_ = isTrigger;
  ShapeChanged();
  if (switched) scene().StructureChanged(gameObject());
}

void Collider::SetCenter(const Vec3& center) {
  center_ = center;
  ShapeChanged();
}

void Collider::ShapeChanged() {
  if (physics_) physics_->ColliderChanged(*this);
}

Shape Collider::WorldShape() const {
  const Mat4 world = transform().localToWorld();
  return std::visit([&](const auto& local) { return MakeWorldShape(local, world); }, localShape());
}

Rigidbody* Collider::attachedRigidbody() const {
  return gameObject().GetComponentInParent<Rigidbody>();
}

void BoxCollider::SetSize(const Vec3& size) {
  size_ = size;
  ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  height_ = height;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(Axis direction) {
  direction_ = direction;
  ShapeChanged();
}

}  // namespace platform
