// The physics part owns colliders, rigid bodies, the broad phase, the shape tests, ray casts and the
// trigger events that the host delivers after each fixed step.
//
// The scene's physics world. The host calls Step after the components' physics steps and then
// DeliverTriggerEvents.
//
// A step: colliders whose transform moved (or whose shape changed) are placed again; every
// dynamic body moves by its velocity in substeps short enough that it cannot pass through a
// collider, is pushed out of static colliders and the ground (y = 0) and keeps only the part
// of its velocity that slides along them (less friction where it stands); then the overlaps of trigger pairs
// are found and compared with the last step's. A trigger pair is a trigger and another collider, one of the
// two moving with a body, not both with the same one.
//
// Events are buffered during the step and delivered after it: every leave, then every enter,
// each in the order of the colliders' registration, to the live components of both colliders'
// objects (and of a body's object that sits above a collider). Handles are checked again before
// each call. A collider that is disabled or destroyed loses its overlaps without a leave event;
// enabled again inside a volume it gets a fresh enter.
//
// Ray casts see the colliders as the last step (or a later enabling) placed them.
#pragma once

#include <cstddef>
#include <limits>
#include <memory>
#include <optional>

#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace platform {

class Collider;
class Rigidbody;
class Scene;

struct RaycastHit {
  Ref<Collider> collider;
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  float distance = 0.0f;
};

class Physics {
 public:
  explicit Physics(Scene& scene);
  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;
  ~Physics();

  Vec3 gravity{0.0f, -9.81f, 0.0f};
  // Slows a body standing on something by friction x gravity (units per second, each second).
  float friction = 0.6f;
  // Whether ray casts hit trigger volumes.
  bool queriesHitTriggers = true;

  void Step(float h);
  void DeliverTriggerEvents();

  // The closest collider along the ray among enabled colliders not on the IgnoreRaycast layer.
  // A ray that starts inside a collider does not hit that collider.
  std::optional<RaycastHit> RayCast(const Vec3& origin, const Vec3& direction,
                                    float maxDistance = std::numeric_limits<float>::infinity());

  std::size_t colliderCount() const;
  std::size_t bodyCount() const;

 private:
  friend class Collider;
  friend class Rigidbody;

  void Register(Collider& collider);
  void Unregister(Collider& collider);
  void ColliderChanged(Collider& collider);
  void Register(Rigidbody& body);
  void Unregister(Rigidbody& body);

  // The colliders, bodies, grids and overlaps live in physics_world.h, which only the physics'
  // own sources include.
  class World;
  std::unique_ptr<World> world_;
};

}  // namespace platform
