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

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/physics/broad_phase.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision_shapes.h"

namespace platform {

class GameObject;
class Rigidbody;
class Scene;
class Transform;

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

  std::size_t colliderCount() const { return colliders_.size(); }
  std::size_t bodyCount() const { return bodies_.size(); }

 private:
  friend class Collider;
  friend class Rigidbody;

  static constexpr std::int32_t kNoBody = -1;

  struct ColliderState {
    Collider* collider;
    std::uint64_t serial;
    ProxyId proxy;  // in the grid of its kind: statics_ or movers_
    LocalShape local;
    Shape shape;
    std::int32_t body;
    bool isTrigger;
  };

  // Which transform places a collider and its pose stamp when it was placed; apart from the
  // rest, as every step reads it for every collider.
  struct Pose {
    const Transform* transform;
    std::uint64_t stamp;
  };

  struct BodyState {
    Rigidbody* rigidbody;
    Transform* transform;
    // This body's colliders: a range of bodyColliders_.
    std::uint32_t firstCollider;
    std::uint32_t colliderCount;
    // Static colliders near the whole way it went this step: a range of nearbyStatics_, found
    // within `searched`.
    std::uint32_t firstNearby;
    std::uint32_t nearbyCount;
    Aabb searched;
  };

  // Colliders without a body never meet each other, so they live in a grid of their own that
  // only bodies search; bodies' colliders live in a small grid that is paired with itself.
  struct Grid {
    BroadPhase broadPhase;
    std::vector<std::uint32_t> slotOfProxy;
  };

  // A trigger pair that overlapped at the end of a step, lower serial first.
  struct Overlap {
    std::uint64_t serialA;
    std::uint64_t serialB;
    Ref<Collider> a;
    Ref<Collider> b;
    bool Before(const Overlap& other) const {
      return serialA != other.serialA ? serialA < other.serialA : serialB < other.serialB;
    }
  };

  struct TriggerEvent {
    bool enter;
    Overlap pair;
  };

  void Register(Collider& collider);
  void Unregister(Collider& collider);
  void ColliderChanged(Collider& collider);
  void Register(Rigidbody& body);
  void Unregister(Rigidbody& body);

  Grid& GridOf(const ColliderState& state) { return state.body == kNoBody ? statics_ : movers_; }
  ProxyId AddProxy(Grid& grid, std::uint32_t slot, const Aabb& bounds);
  void PlaceCollider(std::uint32_t slot);
  void AttachToBody(std::uint32_t slot);
  void SyncColliders();
  void GroupCollidersByBody();
  void MoveBody(BodyState& body, float h);
  std::optional<Vec3> NextVelocity(BodyState& body, float h);
  float GatherBodyShapes(BodyState& body);
  void SearchNearby(BodyState& body, const Vec3& travel);
  Vec3 Slide(const BodyState& body, Vec3& velocity, bool& supported, float h, float thickness);
  void MoveBodyColliders(const BodyState& body, const Vec3& offset);
  void FindStaticTriggerOverlaps(const BodyState& body);
  void FindTriggerEvents();
  void AddIfTriggerOverlap(std::uint32_t slotA, std::uint32_t slotB);
  void Deliver(const TriggerEvent& event, const Ref<Collider>& self, std::uint64_t selfSerial,
               const Ref<Collider>& other, std::uint64_t otherSerial);
  bool StillRegistered(const Ref<Collider>& collider, std::uint64_t serial) const;
  void Report(const Component& component, std::string_view problem);

  Scene& scene_;
  Grid statics_;
  Grid movers_;
  std::vector<ColliderState> colliders_;  // dense; a collider knows its slot
  std::vector<Pose> poses_;               // by slot, as colliders_
  std::vector<BodyState> bodies_;
  std::unordered_map<const GameObject*, std::int32_t> bodyOfObject_;
  std::vector<std::uint32_t> bodyColliders_;  // collider slots grouped by body
  bool attachmentsChanged_ = false;
  bool groupsChanged_ = false;
  std::uint64_t nextSerial_ = 1;

  std::vector<Overlap> overlaps_;  // sorted by serials
  std::vector<Overlap> current_;
  std::vector<TriggerEvent> events_;
  std::vector<TriggerEvent> entering_;
  std::vector<TriggerEvent> delivering_;

  // Rebuilt every step; kept to spare allocations.
  std::vector<std::uint32_t> nearbyStatics_;
  std::vector<ProxyPair> pairs_;
  std::vector<ProxyId> found_;
  std::vector<std::uint32_t> obstacles_;
  std::vector<Shape> bodyShapes_;
};

}  // namespace platform
