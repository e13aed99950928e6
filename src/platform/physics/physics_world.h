// The storage behind Physics: the colliders and bodies it places and moves, the two broad-phase
// grids, and the overlaps and events of trigger pairs. Only the physics' own sources include it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/mat3x3.hpp>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/physics/broad_phase.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision_shapes.h"
#include "platform/physics/physics.h"

namespace platform {

class Component;
class GameObject;
class Transform;

class Physics::World {
 public:
  World(Physics& physics, Scene& scene);
  World(const World&) = delete;
  World& operator=(const World&) = delete;
  ~World();

  void Register(Collider& collider);
  void Unregister(Collider& collider);
  void ColliderChanged(Collider& collider);
  void Register(Rigidbody& body);
  void Unregister(Rigidbody& body);

  void Step(float h);
  void DeliverTriggerEvents();
  std::optional<RaycastHit> RayCast(const Vec3& origin, const Vec3& direction, float maxDistance);

  std::size_t colliderCount() const { return colliders_.size(); }
  std::size_t bodyCount() const { return bodies_.size(); }

 private:
  static constexpr std::int32_t kNoBody = -1;

  struct ColliderState {
    Collider* collider;
    const GameObject* object;  // the collider's, for its layer without a second hop
    std::uint64_t serial;
    ProxyId proxy;  // in the grid of its kind: statics_ or movers_
    LocalShape local;
    Shape shape;
    std::int32_t body;
    bool isTrigger;
    // Whether `shape` was placed by a matrix whose rotation and scale part is `placedFrame`: a move
    // that keeps them (a walk or a drive straight ahead) moves only the shape's centre.
    bool frameKnown = false;
    glm::mat3 placedFrame{0.0f};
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
    // Its overlaps with static triggers at the end of the last step: a range of staticOverlaps_.
    std::uint32_t firstStaticOverlap = 0;
    std::uint32_t staticOverlapCount = 0;
    // Whether one of its colliders was placed again since its last step.
    bool placed = true;
  };

  // A body whose colliders its last step held where they were (on the ground, against a wall):
  // the velocity asked of it then, the one it kept and the move it made (too small to move its
  // shapes, not always its position). Asked the same again, with nothing near it changed, it
  // would make the same move.
  struct Held {
    Vec3 asked;
    Vec3 kept;
    Vec3 offset;
    float h;
    float friction;
    float gravityY;
  };

  // Colliders without a body never meet each other, so they live in a grid of their own that
  // only bodies search; bodies' colliders live in a small grid that is paired with itself. Two
  // solid colliders never make a trigger pair: in the bodies' grid only triggers look for pairs
  // (are "moving" to the broad phase), so bodies crowded together cost nothing there.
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

  Grid& GridOf(const ColliderState& state) { return state.body == kNoBody ? statics_ : movers_; }
  ProxyId AddProxy(Grid& grid, std::uint32_t slot, const Aabb& bounds, bool seeksPairs);
  bool SeeksPairs(const ColliderState& state) const { return state.body != kNoBody && state.isTrigger; }
  void PlaceCollider(std::uint32_t slot);
  Shape PlacedShape(std::uint32_t slot);  // where its transform puts it now; notes the pose stamp
  void SetShape(std::uint32_t slot, const Shape& shape);
  void AttachToBody(std::uint32_t slot);
  bool SyncColliders();
  void GroupCollidersByBody();
  bool MoveBody(BodyState& body, std::optional<Held>& held, float h, bool mayRest);
  void MoveBy(BodyState& body, const Vec3& offset);
  bool ShapesStayPut(const BodyState& body, const Vec3& offset) const;
  bool HeldAsBefore(const std::optional<Held>& held, const Vec3& asked, float h) const;
  void NoteStaticChange(const Aabb& bounds);
  bool ClearOfStaticChanges(const BodyState& body) const;
  bool NextVelocity(BodyState& body, float h, Vec3& velocity);
  float GatherBodyShapes(BodyState& body);
  void SearchNearby(BodyState& body, const Vec3& travel);
  Vec3 Slide(const BodyState& body, Vec3& velocity, bool& supported, float h, float thickness);
  void MoveBodyColliders(const BodyState& body, const Vec3& offset);
  void FindStaticTriggerOverlaps(BodyState& body, bool rests);
  void FindTriggerEvents();
  void AddIfTriggerOverlap(std::uint32_t slotA, std::uint32_t slotB);
  void Deliver(const TriggerEvent& event, const Ref<Collider>& self, std::uint64_t selfSerial,
               const Ref<Collider>& other, std::uint64_t otherSerial);
  bool StillRegistered(const Ref<Collider>& collider, std::uint64_t serial) const;
  bool CanBeHitByRays(const ColliderState& state) const;
  void Report(const Component& component, std::string_view problem);

  Physics& physics_;  // its settings: gravity, friction, whether rays hit triggers
  Scene& scene_;
  Grid statics_;
  Grid movers_;
  std::vector<ColliderState> colliders_;  // dense; a collider knows its slot
  std::vector<Pose> poses_;               // by slot, as colliders_
  std::vector<BodyState> bodies_;
  std::vector<std::optional<Held>> held_;  // by body, as bodies_; apart, as most steps never read it
  std::unordered_map<const GameObject*, std::int32_t> bodyOfObject_;
  std::vector<std::uint32_t> bodyColliders_;  // collider slots grouped by body
  bool attachmentsChanged_ = false;
  // The scene's structure stamp at the last step: a collider can only have a new parent (and so
  // a new body) when it changed.
  std::uint64_t structureSeen_ = 0;
  bool groupsChanged_ = false;
  // Where colliders without a body were placed, changed or went since the last step (old and new
  // bounds): a body that did not move and is clear of all of them finds what it found then. Past
  // kMaxChangedStatics, no body rests that step.
  static constexpr std::size_t kMaxChangedStatics = 64;
  std::vector<Aabb> changedStatics_;
  bool manyStaticsChanged_ = true;
  std::uint64_t nextSerial_ = 1;

  std::vector<Overlap> overlaps_;  // sorted by serials
  std::vector<Overlap> current_;
  std::vector<TriggerEvent> events_;
  std::vector<TriggerEvent> entering_;
  std::vector<TriggerEvent> delivering_;
  // Each body's overlaps with static triggers, this step's and the last's.
  std::vector<Overlap> staticOverlaps_;
  std::vector<Overlap> lastStaticOverlaps_;

  // Rebuilt every step; kept to spare allocations.
  std::vector<std::uint32_t> nearbyStatics_;
  std::vector<ProxyPair> pairs_;
  std::vector<ProxyId> found_;
  std::vector<std::uint32_t> obstacles_;
  std::vector<Shape> bodyShapes_;
};

}  // namespace platform
