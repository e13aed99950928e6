#include "platform/physics/rigidbody.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/core/finite.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics.h"
#include "platform/scene/scene.h"

namespace platform {

Rigidbody::Rigidbody(const Rigidbody& other)
    : Behaviour(other),
      velocity(other.velocity),
      mass(other.mass),
      useGravity(other.useGravity),
      isKinematic(other.isKinematic) {}

Rigidbody::~Rigidbody() {
  if (physics_) physics_->Unregister(*this);
}

void Rigidbody::OnEnable() {
  scene().physics().Register(*this);
}

void Rigidbody::OnDisable() {
  if (physics_) physics_->Unregister(*this);
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  if (!IsFinite(force)) {
    log().WriteOnce(
        fmt::format("error: physics: Rigidbody on {} was given a force that is not a number; it is ignored",
                    gameObject().Path()));
    return;
  }
  switch (mode) {
    case ForceMode::Force:
      pendingAcceleration_ += force / EffectiveMass();
      break;
    case ForceMode::Acceleration:
      pendingAcceleration_ += force;
      break;
    case ForceMode::Impulse:
      velocity += force / EffectiveMass();
      break;
    case ForceMode::VelocityChange:
      velocity += force;
      break;
  }
}

float Rigidbody::EffectiveMass() {
  if (mass > 0.0f && std::isfinite(mass)) return mass;
  log().WriteOnce(fmt::format("error: physics: Rigidbody on {} has a mass that is not positive; it weighs 1",
                              gameObject().Path()));
  return 1.0f;
}

}  // namespace platform
