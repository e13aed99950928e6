// Rigid bodies: what makes colliders move under physics. A body moves its object by its
// velocity each physics step (gravity included) and is stopped by the ground and by static
// colliders, sliding along them; bodies pass through each other. A kinematic body is moved by
// its transform alone. Bodies do not turn. Every collider on the body's object or below it
// moves with it and counts as the body's for trigger events.
#pragma once

#include <string_view>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace platform {

class Physics;

enum class ForceMode {
  Force,           // mass times acceleration, over the next step
  Acceleration,    // over the next step, whatever the mass
  Impulse,         // a change of momentum, at once
  VelocityChange,  // at once, whatever the mass
};

class Rigidbody : public Behaviour<Rigidbody> {
 public:
  static constexpr std::string_view kTypeName = "Rigidbody";
  template <class V>
  void Fields(V& v) {
    v("mass", mass);
    v("useGravity", useGravity);
    v("isKinematic", isKinematic);
  }

  Rigidbody() = default;
  Rigidbody(const Rigidbody& other);
  ~Rigidbody() override;

  Vec3 velocity{0.0f};
  float mass = 1.0f;
  bool useGravity = true;
  bool isKinematic = false;

  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);

  void OnEnable() final;
  void OnDisable() final;

 private:
  friend class Physics;

  float EffectiveMass();

  Vec3 pendingAcceleration_{0.0f};  // from Force and Acceleration, spent by the next step
  Physics* physics_ = nullptr;      // while registered
};

}  // namespace platform
