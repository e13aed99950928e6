#include "platform/core/transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.h"
#include "platform/core/matrix_product.h"

namespace platform {

// A kept pose above holds the newest stamp of the rest of the chain: the walk ends there.
std::uint64_t Transform::StampUpTheChain() const {
  std::uint64_t stamp = stamp_;
  for (const GameObject* above = parent_; above; above = above->transform().parent_) {
    const Transform& t = above->transform();
    if (!t.worldStale_) return std::max(stamp, t.chainStamp_);
    stamp = std::max(stamp, t.stamp_);
  }
  return stamp;
}

Transform* Transform::parent() const {
  return parent_ ? &parent_->transform() : nullptr;
}

Transform* Transform::GetChild(std::size_t index) const {
  return index < children_.size() ? &children_[index]->transform() : nullptr;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent())
    if (t == &ancestor) return true;
  return false;
}

void Transform::MarkWorldStale() {
  worldStale_ = true;
  inverseStale_ = true;
  for (GameObject* child : children_) {
    Transform& below = child->transform();
    if (!below.worldStale_) below.MarkWorldStale();
  }
}

void Transform::UpdateWorld() const {
  const Mat4 local =
      Product(Product(glm::translate(Mat4(1.0f), localPosition_), glm::mat4_cast(localRotation_)),
              glm::scale(Mat4(1.0f), localScale_));
  if (parent_) {
    const WorldPose& above = parent_->transform().world();
    world_.matrix = Product(above.matrix, local);
    world_.rotation = above.rotation * localRotation_;
    world_.position = Vec3(Product(above.matrix, Vec4(localPosition_, 1.0f)));
    chainStamp_ = std::max(stamp_, parent_->transform().chainStamp_);
  } else {
    world_.matrix = local;
    world_.rotation = localRotation_;
    world_.position = localPosition_;
    chainStamp_ = stamp_;
  }
  worldStale_ = false;
}

// Not kept: only re-parenting asks for it.
Vec3 Transform::lossyScale() const {
  return parent_ ? parent_->transform().lossyScale() * localScale_ : localScale_;
}

const Mat4& Transform::worldToLocal() const {
  if (worldStale_ || inverseStale_) {
    worldInverse_ = glm::inverse(localToWorld());
    inverseStale_ = false;
  }
  return worldInverse_;
}

void Transform::SetPositionUnderParent(const Vec3& p) {
  localPosition_ = parent_->transform().InverseTransformPoint(p);
  Touch();
}

void Transform::SetRotation(const Quat& q) {
  const Quat world = glm::normalize(q);
  localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->transform().rotation()) * world) : world;
  Touch();
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
  return Vec3(Product(localToWorld(), Vec4(local, 1.0f)));
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
  return Vec3(Product(worldToLocal(), Vec4(world, 1.0f)));
}

void Transform::SetParent(Transform* newParent) {
  if (newParent == parent()) return;
  if (newParent && newParent->IsChildOf(*this)) return;  // would make a cycle
  const Vec3 worldPosition = position();
  const Quat worldRotation = rotation();
  const Vec3 worldScale = lossyScale();
  if (parent_) std::erase(parent_->transform().children_, owner_);
  parent_ = newParent ? &newParent->gameObject() : nullptr;
  if (parent_) parent_->transform().children_.push_back(owner_);
  SetPosition(worldPosition);
  SetRotation(worldRotation);
  const Vec3 parentScale = parent_ ? parent_->transform().lossyScale() : Vec3(1.0f);
  for (int i = 0; i < 3; ++i) localScale_[i] = parentScale[i] != 0.0f ? worldScale[i] / parentScale[i] : 0.0f;
  Touch();
  owner_->OnParentChanged();
}

}  // namespace platform
