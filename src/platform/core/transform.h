// Position, rotation and scale of a scene object relative to its parent, and the world values
// derived from them. Re-parenting keeps the world pose.
//
// World values are kept, computed on first read after a change: a change of a local value marks
// the transform and everything below it stale. They are computed with the same expressions, in
// the same order, as a walk up the parent chain would use, so a kept value is bit for bit the
// value that walk gives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace platform {

class GameObject;

class Transform : public Object {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }

  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  Vec3 localEulerAngles() const { return QuatToEuler(localRotation_); }
  void SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    Touch();
  }
  void SetLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    Touch();
  }
  void SetLocalEulerAngles(const Vec3& degrees) {
    localRotation_ = EulerToQuat(degrees);
    Touch();
  }
  void SetLocalScale(const Vec3& s) {
    localScale_ = s;
    Touch();
  }

  Vec3 position() const { return world().position; }
  Quat rotation() const { return world().rotation; }
  Vec3 eulerAngles() const { return QuatToEuler(rotation()); }
  // World scale as far as a product of scales can express it (exact without skew).
  Vec3 lossyScale() const;
  void SetPosition(const Vec3& p) {
    if (parent_) {
      SetPositionUnderParent(p);
      return;
    }
    localPosition_ = p;
    Touch();
  }
  void SetRotation(const Quat& q);
  void SetEulerAngles(const Vec3& degrees) { SetRotation(EulerToQuat(degrees)); }

  Vec3 forward() const { return rotation() * kForward; }
  Vec3 right() const { return rotation() * kRight; }
  Vec3 up() const { return rotation() * kUp; }

  Mat4 localToWorld() const { return world().matrix; }
  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;

  Transform* parent() const;
  // Keeps the world position, rotation and scale; nullptr makes the object a root.
  void SetParent(Transform* newParent);
  std::size_t childCount() const { return children_.size(); }
  // nullptr when the index is out of range.
  Transform* GetChild(std::size_t index) const;
  bool IsChildOf(const Transform& ancestor) const;

  // Changes whenever the world pose may have changed: a local value or the parent of this
  // transform or of any transform above it. Lets caches of world poses (physics) skip what
  // did not move without being told.
  // A kept world pose keeps the stamp of its chain too: nothing above has changed since.
  std::uint64_t poseStamp() const {
    if (!parent_) return stamp_;
    return worldStale_ ? StampUpTheChain() : chainStamp_;
  }

 private:
  friend class GameObject;
  friend class Scene;

  // Stamps come from one rising counter, so a newer stamp anywhere up the chain is a larger one.
  static std::uint64_t NewStamp() { return ++lastStamp_; }
  void Touch() {
    stamp_ = NewStamp();
    // A stale transform's subtree is stale already.
    if (!worldStale_) MarkWorldStale();
  }
  void MarkWorldStale();

  struct WorldPose {
    Mat4 matrix{1.0f};
    Quat rotation = kIdentity;
    Vec3 position{0.0f};
  };
  const WorldPose& world() const {
    if (worldStale_) UpdateWorld();
    return world_;
  }
  void UpdateWorld() const;
  const Mat4& worldToLocal() const;
  void SetPositionUnderParent(const Vec3& p);

  // Inline, with the setters above, because tweens set thousands of transforms a frame.
  inline static std::uint64_t lastStamp_ = 0;

  std::uint64_t StampUpTheChain() const;

  GameObject* owner_;
  GameObject* parent_ = nullptr;      // owned by the scene; kept in step by the scene
  std::uint64_t stamp_ = NewStamp();  // next to parent_: poseStamp reads the two together
  Vec3 localPosition_{0.0f};
  Quat localRotation_ = kIdentity;
  Vec3 localScale_{1.0f};
  std::vector<GameObject*> children_;  // in sibling order
  // Kept world values: a stale transform has only stale transforms below it.
  mutable bool worldStale_ = true;
  mutable bool inverseStale_ = true;
  mutable WorldPose world_;
  mutable std::uint64_t chainStamp_ = 0;  // the newest stamp up the chain when world_ was made
  mutable Mat4 worldInverse_{1.0f};
};

}  // namespace platform
