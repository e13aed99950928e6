// The physics world: registration, placing colliders, moving bodies, trigger events, rays.
#include "platform/physics/physics.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "platform/core/finite.h"
#include "platform/core/game_object.h"
#include "platform/core/same_bits.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene.h"

namespace platform {
namespace {

// About the size of the site's colliders (zones, machines, walls).
constexpr float kCellSize = 4.0f;
constexpr float kGroundHeight = 0.0f;
// A substep moves a body at most half its thinnest part, so the first substep that touches a
// collider still finds the body on the near side of it, however thin the collider.
constexpr float kSubstepShare = 0.5f;
// Enough substeps for any speed the game uses; faster bodies cover less ground than asked.
constexpr int kMaxSubsteps = 64;
// Corners need a push from each side; a few passes settle them.
constexpr int kMaxPushPasses = 4;
constexpr float kQueryMargin = 0.05f;
// Contacts whose normal points at least this much up hold a body up, and so rub it.
constexpr float kFloorNormalY = 0.7f;

float Thickness(const Shape& shape) {
  if (const auto* sphere = std::get_if<Sphere>(&shape)) return sphere->radius;
  if (const auto* capsule = std::get_if<Capsule>(&shape)) return capsule->radius;
  if (const auto* box = std::get_if<Box>(&shape)) {
    return std::min({box->halfExtents.x, box->halfExtents.y, box->halfExtents.z});
  }
  return 0.0f;
}

Shape Place(const LocalShape& local, const Mat4& world) {
  return std::visit([&](const auto& shape) { return MakeWorldShape(shape, world); }, local);
}

}  // namespace

Physics::Physics(Scene& scene) : world_(std::make_unique<World>(*this, scene)) {}

Physics::~Physics() = default;

void Physics::Step(float h) {
  world_->Step(h);
}

void Physics::DeliverTriggerEvents() {
  world_->DeliverTriggerEvents();
}

std::optional<RaycastHit> Physics::RayCast(const Vec3& origin, const Vec3& direction, float maxDistance) {
  return world_->RayCast(origin, direction, maxDistance);
}

std::size_t Physics::colliderCount() const {
  return world_->colliderCount();
}

std::size_t Physics::bodyCount() const {
  return world_->bodyCount();
}

void Physics::Register(Collider& collider) {
  world_->Register(collider);
}

void Physics::Unregister(Collider& collider) {
  world_->Unregister(collider);
}

void Physics::ColliderChanged(Collider& collider) {
  world_->ColliderChanged(collider);
}

void Physics::Register(Rigidbody& body) {
  world_->Register(body);
}

void Physics::Unregister(Rigidbody& body) {
  world_->Unregister(body);
}

// ---- the world ----

Physics::World::World(Physics& physics, Scene& scene)
    : physics_(physics),
      scene_(scene),
      statics_{BroadPhase(kCellSize), {}},
      movers_{BroadPhase(kCellSize), {}} {}

Physics::World::~World() {
  // Whatever is still registered outlives this world (objects kept across scenes): let it go.
  for (const ColliderState& state : colliders_) {
    state.collider->physics_ = nullptr;
    state.collider->slot_ = Collider::kUnregistered;
    state.collider->serial_ = 0;
  }
  for (const BodyState& body : bodies_) body.rigidbody->physics_ = nullptr;
}

// ---- registration ----

ProxyId Physics::World::AddProxy(Grid& grid, std::uint32_t slot, const Aabb& bounds, bool seeksPairs) {
  const ProxyId proxy = grid.broadPhase.Add(bounds, seeksPairs);
  if (proxy >= grid.slotOfProxy.size()) grid.slotOfProxy.resize(proxy + 1);
  grid.slotOfProxy[proxy] = slot;
  return proxy;
}

void Physics::World::Register(Collider& collider) {
  if (collider.physics_) return;
  const auto slot = static_cast<std::uint32_t>(colliders_.size());
  collider.physics_ = &physics_;
  collider.slot_ = slot;
  collider.serial_ = nextSerial_++;
  colliders_.push_back(ColliderState{.collider = &collider,
                                     .object = &collider.gameObject(),
                                     .serial = collider.serial_,
                                     .proxy = AddProxy(statics_, slot, EmptyAabb(), false),
                                     .local = collider.localShape(),
                                     .shape = EmptyShape{},
                                     .body = kNoBody,
                                     .isTrigger = collider.isTrigger()});
  poses_.push_back(Pose{.transform = &collider.transform(), .stamp = 0});
  PlaceCollider(slot);
  AttachToBody(slot);
  groupsChanged_ = true;
}

void Physics::World::Unregister(Collider& collider) {
  const std::uint32_t slot = collider.slot_;
  if (colliders_[slot].body == kNoBody) NoteStaticChange(statics_.broadPhase.Bounds(colliders_[slot].proxy));
  GridOf(colliders_[slot]).broadPhase.Remove(colliders_[slot].proxy);
  if (slot + 1 != colliders_.size()) {
    colliders_[slot] = colliders_.back();
    poses_[slot] = poses_.back();
    ColliderState& moved = colliders_[slot];
    moved.collider->slot_ = slot;
    GridOf(moved).slotOfProxy[moved.proxy] = slot;
  }
  colliders_.pop_back();
  poses_.pop_back();
  collider.physics_ = nullptr;
  collider.slot_ = Collider::kUnregistered;
  collider.serial_ = 0;
  groupsChanged_ = true;
}

void Physics::World::ColliderChanged(Collider& collider) {
  ColliderState& state = colliders_[collider.slot_];
  state.local = collider.localShape();
  state.isTrigger = collider.isTrigger();
  state.frameKnown = false;
  GridOf(state).broadPhase.SetMoving(state.proxy, SeeksPairs(state));
  PlaceCollider(collider.slot_);
}

void Physics::World::Register(Rigidbody& body) {
  if (body.physics_) return;
  if (bodyOfObject_.contains(&body.gameObject())) {
    Report(body, "is a second rigid body on its object; it is left out");
    return;
  }
  body.physics_ = &physics_;
  bodyOfObject_[&body.gameObject()] = static_cast<std::int32_t>(bodies_.size());
  held_.emplace_back();
  bodies_.push_back(BodyState{.rigidbody = &body,
                              .transform = &body.transform(),
                              .firstCollider = 0,
                              .colliderCount = 0,
                              .firstNearby = 0,
                              .nearbyCount = 0,
                              .searched = EmptyAabb()});
  attachmentsChanged_ = true;
}

void Physics::World::Unregister(Rigidbody& body) {
  const auto found =
      std::find_if(bodies_.begin(), bodies_.end(), [&](const BodyState& b) { return b.rigidbody == &body; });
  const auto index = static_cast<std::int32_t>(found - bodies_.begin());
  bodyOfObject_.erase(&body.gameObject());
  *found = bodies_.back();
  bodies_.pop_back();
  held_[index] = held_.back();
  held_.pop_back();
  if (index < static_cast<std::int32_t>(bodies_.size())) {
    bodyOfObject_[&bodies_[index].rigidbody->gameObject()] = index;
  }
  body.physics_ = nullptr;
  attachmentsChanged_ = true;
}

// ---- placing colliders ----

void Physics::World::PlaceCollider(std::uint32_t slot) {
  SetShape(slot, PlacedShape(slot));
}

Shape Physics::World::PlacedShape(std::uint32_t slot) {
  Pose& pose = poses_[slot];
  pose.stamp = pose.transform->poseStamp();
  ColliderState& state = colliders_[slot];
  const Mat4 world = pose.transform->localToWorld();
  const glm::mat3 frame(world);
  // Compared bit for bit, so that the kept rotation is the one the whole work would give.
  if (state.frameKnown && SameBits(frame, state.placedFrame)) {
    const Vec3 localCenter = std::visit([](const auto& local) { return local.center; }, state.local);
    if (std::optional<Shape> moved = MovedWorldShape(state.shape, localCenter, world)) return *moved;
  }
  state.frameKnown = true;
  state.placedFrame = frame;
  return Place(state.local, world);
}

void Physics::World::SetShape(std::uint32_t slot, const Shape& shape) {
  ColliderState& state = colliders_[slot];
  state.shape = shape;
  const Aabb bounds = BoundsOf(state.shape);
  // A body index is stale until the next step attaches colliders again; that step regroups, and
  // no body rests on its last step then.
  if (state.body == kNoBody) {
    NoteStaticChange(Union(statics_.broadPhase.Bounds(state.proxy), bounds));
  } else if (static_cast<std::size_t>(state.body) < bodies_.size()) {
    bodies_[state.body].placed = true;
  }
  if (IsEmpty(state.shape)) {
    Report(*state.collider,
           "has no volume (a size is zero, negative or not a number, or its transform is not finite); it "
           "touches "
           "nothing");
  }
  GridOf(state).broadPhase.Move(state.proxy, bounds);
}

void Physics::World::AttachToBody(std::uint32_t slot) {
  ColliderState& state = colliders_[slot];
  std::int32_t body = kNoBody;
  if (!bodyOfObject_.empty()) {
    for (const GameObject* object = &state.collider->gameObject(); object; object = object->parentObject()) {
      if (const auto found = bodyOfObject_.find(object); found != bodyOfObject_.end()) {
        body = found->second;
        break;
      }
    }
  }
  if (body == state.body) return;
  groupsChanged_ = true;
  if ((body == kNoBody) == (state.body == kNoBody)) {
    state.body = body;
    return;
  }
  Grid& from = GridOf(state);
  const Aabb bounds = from.broadPhase.Bounds(state.proxy);
  from.broadPhase.Remove(state.proxy);
  state.body = body;
  state.proxy = AddProxy(GridOf(state), slot, bounds, SeeksPairs(state));
}

// Gives whether the bodies' colliders were grouped again (bodies came, went or took colliders).
bool Physics::World::SyncColliders() {
  if (attachmentsChanged_) {
    for (std::uint32_t slot = 0; slot < colliders_.size(); ++slot) AttachToBody(slot);
    attachmentsChanged_ = false;
    groupsChanged_ = true;
  }
  // A new parent anywhere above a collider changes both its pose and the scene's structure.
  const bool reparented = scene_.structureStamp() != structureSeen_;
  structureSeen_ = scene_.structureStamp();
  constexpr std::uint32_t kPosesAhead = 8;
  for (std::uint32_t slot = 0; slot < colliders_.size(); ++slot) {
    if (slot + kPosesAhead < colliders_.size()) __builtin_prefetch(poses_[slot + kPosesAhead].transform);
    if (poses_[slot].transform->poseStamp() == poses_[slot].stamp) continue;
    // A new stamp need not mean a new pose (an object set again where it was, as a following
    // camera is every frame): then nothing changed.
    const Shape shape = PlacedShape(slot);
    if (shape != colliders_[slot].shape) SetShape(slot, shape);
    if (reparented) AttachToBody(slot);
  }
  if (!groupsChanged_) return false;
  GroupCollidersByBody();
  return true;
}

// Each body's colliders as one run of bodyColliders_, in registration order.
void Physics::World::GroupCollidersByBody() {
  for (BodyState& body : bodies_) body.colliderCount = 0;
  for (const ColliderState& state : colliders_) {
    if (state.body != kNoBody) ++bodies_[state.body].colliderCount;
  }
  std::uint32_t first = 0;
  for (BodyState& body : bodies_) {
    body.firstCollider = first;
    first += body.colliderCount;
    body.colliderCount = 0;
  }
  bodyColliders_.resize(first);
  for (std::uint32_t slot = 0; slot < colliders_.size(); ++slot) {
    const std::int32_t index = colliders_[slot].body;
    if (index == kNoBody) continue;
    BodyState& body = bodies_[index];
    bodyColliders_[body.firstCollider + body.colliderCount++] = slot;
  }
  for (const BodyState& body : bodies_) {
    const auto begin = bodyColliders_.begin() + body.firstCollider;
    std::sort(begin, begin + body.colliderCount,
              [&](std::uint32_t a, std::uint32_t b) { return colliders_[a].serial < colliders_[b].serial; });
  }
  groupsChanged_ = false;
}

// ---- the step ----

void Physics::World::Step(float h) {
  if (!(h > 0.0f) || !std::isfinite(h)) return;
  // A body may rest on its last step's overlaps only when the bodies kept their colliders.
  const bool mayRest = !SyncColliders() && !manyStaticsChanged_;
  nearbyStatics_.clear();
  current_.clear();
  lastStaticOverlaps_.swap(staticOverlaps_);
  staticOverlaps_.clear();
  // Bodies' searches of the static grid miss the cache on a large site: ask for the cells of
  // bodies a little ahead, where they searched last step. A small grid stays in cache anyway.
  constexpr std::size_t kSlotsAhead = 8;
  constexpr std::size_t kEntriesAhead = 4;
  const bool prefetch = statics_.broadPhase.OutgrowsCache();
  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    if (prefetch && i + kSlotsAhead < bodies_.size())
      statics_.broadPhase.Prefetch(bodies_[i + kSlotsAhead].searched, 0);
    if (prefetch && i + kEntriesAhead < bodies_.size())
      statics_.broadPhase.Prefetch(bodies_[i + kEntriesAhead].searched, 1);
    const bool rests = MoveBody(bodies_[i], held_[i], h, mayRest);
    FindStaticTriggerOverlaps(bodies_[i], rests);
  }
  changedStatics_.clear();
  manyStaticsChanged_ = false;
  FindTriggerEvents();
}

// Gives whether the body rests: it does not move, and neither it nor anything static changed
// since its last step, so that what it found then still holds.
bool Physics::World::MoveBody(BodyState& body, std::optional<Held>& held, float h, bool mayRest) {
  Rigidbody& rigidbody = *body.rigidbody;
  Vec3 velocity;
  const bool moves = NextVelocity(body, h, velocity);
  const bool placed = body.placed;
  body.placed = false;
  if (mayRest && !placed && (!moves || HeldAsBefore(held, velocity, h)) && ClearOfStaticChanges(body)) {
    if (moves) {
      rigidbody.velocity = held->kept;
      MoveBy(body, held->offset);
    }
    body.nearbyCount = 0;
    return true;
  }
  held.reset();
  const float thickness = GatherBodyShapes(body);
  SearchNearby(body, moves ? velocity * h : Vec3(0.0f));
  if (!moves) return false;
  const Vec3 asked = velocity;
  bool supported = false;
  const Vec3 offset = bodyShapes_.empty() ? velocity * h  // no solid collider: nothing stops it
                                          : Slide(body, velocity, supported, h, thickness);
  // Friction acts on what is left after the move, so a body whose velocity is set every step
  // (a walking worker) covers exactly the ground asked for, while a thrown one comes to rest.
  if (supported && rigidbody.useGravity) {
    const float speed = std::sqrt(velocity.x * velocity.x + velocity.z * velocity.z);
    const float loss = physics_.friction * std::abs(physics_.gravity.y) * h;
    const float kept = speed > loss ? (speed - loss) / speed : 0.0f;
    velocity.x *= kept;
    velocity.z *= kept;
  }
  rigidbody.velocity = velocity;
  // The move depends on the shapes, not on the position: shapes that stay put take the same move
  // next time.
  if (ShapesStayPut(body, offset)) {
    held = Held{.asked = asked,
                .kept = velocity,
                .offset = offset,
                .h = h,
                .friction = physics_.friction,
                .gravityY = physics_.gravity.y};
  }
  MoveBy(body, offset);
  return false;
}

void Physics::World::MoveBy(BodyState& body, const Vec3& offset) {
  if (offset == Vec3(0.0f)) return;
  body.transform->SetPosition(body.transform->position() + offset);
  MoveBodyColliders(body, offset);
}

// Whether the move is too small to change where any of the body's colliders is (what is left of a
// push that undid the pull of gravity).
bool Physics::World::ShapesStayPut(const BodyState& body, const Vec3& offset) const {
  // Only a move far below the size of anything can; a longer one is not worth comparing.
  constexpr float kHairsBreadth = 1e-4f;
  if (std::max({std::abs(offset.x), std::abs(offset.y), std::abs(offset.z)}) >= kHairsBreadth) return false;
  for (std::uint32_t i = 0; i < body.colliderCount; ++i) {
    const Shape& shape = colliders_[bodyColliders_[body.firstCollider + i]].shape;
    if (Translated(shape, offset) != shape) return false;
  }
  return true;
}

// Everything the move of a body depends on, besides its shapes and the colliders near it.
bool Physics::World::HeldAsBefore(const std::optional<Held>& held, const Vec3& asked, float h) const {
  return held && held->asked == asked && held->h == h && held->friction == physics_.friction &&
         held->gravityY == physics_.gravity.y;
}

void Physics::World::NoteStaticChange(const Aabb& bounds) {
  if (bounds.IsEmpty() || manyStaticsChanged_) return;
  if (changedStatics_.size() == kMaxChangedStatics) {
    manyStaticsChanged_ = true;
    return;
  }
  changedStatics_.push_back(bounds);
}

bool Physics::World::ClearOfStaticChanges(const BodyState& body) const {
  return std::none_of(changedStatics_.begin(), changedStatics_.end(),
                      [&](const Aabb& changed) { return changed.Overlaps(body.searched); });
}

// The velocity for this step, gravity and pending forces included, into `velocity`; gives whether
// the body moves at all (not when kinematic, or at a position that is not a number). A flag and a
// vector in place rather than an optional one: returned through memory, that stalled every step.
bool Physics::World::NextVelocity(BodyState& body, float h, Vec3& velocity) {
  Rigidbody& rigidbody = *body.rigidbody;
  const Vec3 acceleration =
      rigidbody.pendingAcceleration_ + (rigidbody.useGravity ? physics_.gravity : Vec3(0.0f));
  rigidbody.pendingAcceleration_ = Vec3(0.0f);
  if (rigidbody.isKinematic) return false;
  if (!IsFinite(body.transform->position())) {
    Report(rigidbody, "is at a position that is not a number; it stays where it is");
    return false;
  }
  if (!IsFinite(rigidbody.velocity)) {
    Report(rigidbody, "has a velocity that is not a number; it is set to zero");
    rigidbody.velocity = Vec3(0.0f);
  }
  velocity = rigidbody.velocity + acceleration * h;
  if (IsFinite(velocity)) return true;
  Report(rigidbody, "was given a force or gravity that is not a number; it is set to rest");
  velocity = Vec3(0.0f);
  return true;
}

// The body's solid shapes into bodyShapes_, the bounds of all its colliders into its search
// box; gives the thinnest part of the solid ones. A collider's bounds are those its grid keeps,
// made whenever its shape is.
float Physics::World::GatherBodyShapes(BodyState& body) {
  bodyShapes_.clear();
  float thickness = std::numeric_limits<float>::infinity();
  body.searched = EmptyAabb();
  for (std::uint32_t i = 0; i < body.colliderCount; ++i) {
    const ColliderState& state = colliders_[bodyColliders_[body.firstCollider + i]];
    if (IsEmpty(state.shape)) continue;
    body.searched = Union(body.searched, GridOf(state).broadPhase.Bounds(state.proxy));
    if (state.isTrigger) continue;
    bodyShapes_.push_back(state.shape);
    thickness = std::min(thickness, Thickness(state.shape));
  }
  return thickness;
}

// The static colliders near the whole way the body may go this step: its obstacles now, its
// trigger candidates after the move.
void Physics::World::SearchNearby(BodyState& body, const Vec3& travel) {
  const Aabb bounds = body.searched;
  if (!bounds.IsEmpty())
    body.searched = Union(bounds, {bounds.min + travel, bounds.max + travel}).Expanded(kQueryMargin);
  body.firstNearby = static_cast<std::uint32_t>(nearbyStatics_.size());
  statics_.broadPhase.Query(body.searched, found_);
  for (const ProxyId proxy : found_) nearbyStatics_.push_back(statics_.slotOfProxy[proxy]);
  body.nearbyCount = static_cast<std::uint32_t>(found_.size());
}

// Moves the body's solid shapes by velocity x h in substeps, pushing them out of obstacles and
// the ground after each; the velocity loses what points into what it touched. Gives the move.
Vec3 Physics::World::Slide(const BodyState& body, Vec3& velocity, bool& supported, float h, float thickness) {
  obstacles_.clear();
  for (std::uint32_t i = 0; i < body.nearbyCount; ++i) {
    const std::uint32_t slot = nearbyStatics_[body.firstNearby + i];
    if (!colliders_[slot].isTrigger && !IsEmpty(colliders_[slot].shape)) obstacles_.push_back(slot);
  }
  const float length = glm::length(velocity * h);
  const int substeps =
      std::clamp(static_cast<int>(std::ceil(length / (kSubstepShare * thickness))), 1, kMaxSubsteps);
  const float substep = h / static_cast<float>(substeps);
  Vec3 offset(0.0f);
  for (int s = 0; s < substeps; ++s) {
    offset += velocity * substep;
    for (int pass = 0; pass < kMaxPushPasses; ++pass) {
      bool pushed = false;
      for (const Shape& shape : bodyShapes_) {
        for (const std::uint32_t obstacle : obstacles_) {
          const std::optional<Contact> contact =
              Penetration(Translated(shape, offset), colliders_[obstacle].shape);
          if (!contact) continue;
          offset += contact->normal * contact->depth;
          const float into = glm::dot(velocity, contact->normal);
          if (into < 0.0f) velocity -= into * contact->normal;
          supported = supported || contact->normal.y >= kFloorNormalY;
          pushed = true;
        }
      }
      float lowest = std::numeric_limits<float>::infinity();
      for (const Shape& shape : bodyShapes_)
        lowest = std::min(lowest, BoundsOf(Translated(shape, offset)).min.y);
      if (lowest < kGroundHeight) {
        offset.y += kGroundHeight - lowest;
        velocity.y = std::max(velocity.y, 0.0f);
        supported = true;
        pushed = true;
      }
      if (!pushed) break;
    }
  }
  return offset;
}

// The body's colliders move with it; placing them again from their matrices would give the
// same shapes, at more cost.
void Physics::World::MoveBodyColliders(const BodyState& body, const Vec3& offset) {
  for (std::uint32_t i = 0; i < body.colliderCount; ++i) {
    const std::uint32_t slot = bodyColliders_[body.firstCollider + i];
    ColliderState& state = colliders_[slot];
    state.shape = Translated(state.shape, offset);
    poses_[slot].stamp = poses_[slot].transform->poseStamp();
    movers_.broadPhase.Move(state.proxy, BoundsOf(state.shape));
  }
}

// ---- trigger events ----

// A body's colliders against the static ones found near its way (searched again if a push took
// them farther), while those are still in cache from the move; a resting body's are those of its
// last step.
void Physics::World::FindStaticTriggerOverlaps(BodyState& body, bool rests) {
  const auto first = static_cast<std::uint32_t>(staticOverlaps_.size());
  if (rests) {
    const auto last = lastStaticOverlaps_.begin() + body.firstStaticOverlap;
    staticOverlaps_.insert(staticOverlaps_.end(), last, last + body.staticOverlapCount);
    current_.insert(current_.end(), last, last + body.staticOverlapCount);
    body.firstStaticOverlap = first;
    return;
  }
  const std::size_t found = current_.size();
  for (std::uint32_t i = 0; i < body.colliderCount; ++i) {
    const std::uint32_t slot = bodyColliders_[body.firstCollider + i];
    if (IsEmpty(colliders_[slot].shape)) continue;
    const Aabb& bounds = GridOf(colliders_[slot]).broadPhase.Bounds(colliders_[slot].proxy);
    if (body.searched.Contains(bounds)) {
      for (std::uint32_t k = 0; k < body.nearbyCount; ++k) {
        const std::uint32_t other = nearbyStatics_[body.firstNearby + k];
        if (bounds.Overlaps(statics_.broadPhase.Bounds(colliders_[other].proxy)))
          AddIfTriggerOverlap(slot, other);
      }
    } else {
      statics_.broadPhase.Query(bounds, found_);
      for (const ProxyId proxy : found_) AddIfTriggerOverlap(slot, statics_.slotOfProxy[proxy]);
    }
  }
  staticOverlaps_.insert(staticOverlaps_.end(), current_.begin() + static_cast<std::ptrdiff_t>(found),
                         current_.end());
  body.firstStaticOverlap = first;
  body.staticOverlapCount = static_cast<std::uint32_t>(current_.size() - found);
}

void Physics::World::FindTriggerEvents() {
  // Bodies' colliders against each other's.
  movers_.broadPhase.FindPairs(pairs_);
  for (const ProxyPair& pair : pairs_) {
    const std::uint32_t a = movers_.slotOfProxy[pair.first];
    const std::uint32_t b = movers_.slotOfProxy[pair.second];
    if (colliders_[a].body != colliders_[b].body) AddIfTriggerOverlap(a, b);
  }
  std::sort(current_.begin(), current_.end(), [](const Overlap& x, const Overlap& y) { return x.Before(y); });

  // Leaves go first, then enters. A leave of a collider switched off since is dropped when
  // it would be delivered.
  auto was = overlaps_.begin();
  auto now = current_.begin();
  while (was != overlaps_.end() || now != current_.end()) {
    if (now == current_.end() || (was != overlaps_.end() && was->Before(*now))) {
      events_.push_back({false, *was});
      ++was;
    } else if (was == overlaps_.end() || now->Before(*was)) {
      entering_.push_back({true, *now});
      ++now;
    } else {
      ++was;
      ++now;
    }
  }
  events_.insert(events_.end(), entering_.begin(), entering_.end());
  entering_.clear();
  overlaps_.swap(current_);
}

void Physics::World::AddIfTriggerOverlap(std::uint32_t slotA, std::uint32_t slotB) {
  const ColliderState& a = colliders_[slotA];
  const ColliderState& b = colliders_[slotB];
  if (!a.isTrigger && !b.isTrigger) return;
  if (!Overlaps(a.shape, b.shape)) return;
  const bool aFirst = a.serial < b.serial;
  const ColliderState& first = aFirst ? a : b;
  const ColliderState& second = aFirst ? b : a;
  current_.push_back(Overlap{first.serial, second.serial, first.collider, second.collider});
}

bool Physics::World::StillRegistered(const Ref<Collider>& collider, std::uint64_t serial) const {
  const Collider* c = collider.Get();
  return c && c->physics_ == &physics_ && c->serial_ == serial;
}

void Physics::World::DeliverTriggerEvents() {
  delivering_.swap(events_);
  for (const TriggerEvent& event : delivering_) {
    Deliver(event, event.pair.a, event.pair.serialA, event.pair.b, event.pair.serialB);
    Deliver(event, event.pair.b, event.pair.serialB, event.pair.a, event.pair.serialA);
  }
  delivering_.clear();
}

void Physics::World::Deliver(const TriggerEvent& event, const Ref<Collider>& self, std::uint64_t selfSerial,
                             const Ref<Collider>& other, std::uint64_t otherSerial) {
  if (!StillRegistered(self, selfSerial)) return;
  GameObject& own = self->gameObject();
  GameObject* bodyObject = nullptr;
  for (GameObject* object = &own; object && !bodyObject; object = object->parentObject()) {
    if (bodyOfObject_.contains(object)) bodyObject = object;
  }
  const std::string_view phase = event.enter ? "OnTriggerEnter" : "OnTriggerExit";
  for (GameObject* receiver : {&own, bodyObject == &own ? nullptr : bodyObject}) {
    if (!receiver) continue;
    // Components added by a handler wait for the next event.
    const std::size_t count = receiver->components().size();
    for (std::size_t i = 0; i < count; ++i) {
      // A handler may have switched either collider off: its overlaps are over.
      if (!StillRegistered(self, selfSerial) || !StillRegistered(other, otherSerial)) return;
      Component& component = *receiver->components()[i];
      if (!component.isActiveAndEnabled()) continue;
      Collider& otherCollider = *other;
      scene_.Guarded(component, phase, [&] {
        if (event.enter) {
          component.OnTriggerEnter(otherCollider);
        } else {
          component.OnTriggerExit(otherCollider);
        }
      });
    }
  }
}

// ---- queries ----

std::optional<RaycastHit> Physics::World::RayCast(const Vec3& origin, const Vec3& direction,
                                                  float maxDistance) {
  if (!IsFinite(origin) || !IsFinite(direction) || std::isnan(maxDistance)) {
    scene_.log().WriteOnce(
        "error: physics: a ray cast from or along a value that is not a number hits nothing");
    return std::nullopt;
  }
  const float length = glm::length(direction);
  if (!(length > 0.0f) || !(maxDistance >= 0.0f)) return std::nullopt;
  const Ray ray{.origin = origin, .direction = direction / length, .maxDistance = maxDistance};
  // One walk through both grids. Each keeps its nearest hit, the lower proxy id among equally near
  // ones, kept whole so that the winner needs no second exact test.
  struct GridHit {
    bool found = false;
    ProxyId proxy = 0;
    RayHit hit;
  };
  const std::array<const Grid*, 2> grids{&movers_, &statics_};
  std::array<GridHit, 2> nearest;
  const auto hitDistance = [&](std::size_t g, ProxyId proxy) {
    const ColliderState& state = colliders_[grids[g]->slotOfProxy[proxy]];
    if (!CanBeHitByRays(state)) return BroadPhase::kMissed;
    const std::optional<RayHit> hit = platform::RayCast(ray, state.shape);
    if (!hit) return BroadPhase::kMissed;
    GridHit& best = nearest[g];
    if (!best.found || hit->distance < best.hit.distance ||
        (hit->distance == best.hit.distance && proxy < best.proxy))
      best = GridHit{true, proxy, *hit};
    return hit->distance;
  };
  BroadPhase::RayCast(std::array<BroadPhase*, 2>{&movers_.broadPhase, &statics_.broadPhase}, ray.origin,
                      ray.direction, ray.maxDistance, hitDistance);
  const auto slotOf = [&](std::size_t g) { return grids[g]->slotOfProxy[nearest[g].proxy]; };
  // Equally near in both grids: the earlier registered wins, whichever grid it sits in.
  std::size_t winner = nearest[0].found ? 0 : 1;
  if (nearest[0].found && nearest[1].found &&
      (nearest[1].hit.distance < nearest[0].hit.distance ||
       (nearest[1].hit.distance == nearest[0].hit.distance &&
        colliders_[slotOf(1)].serial < colliders_[slotOf(0)].serial)))
    winner = 1;
  if (!nearest[winner].found) return std::nullopt;
  const RayHit& hit = nearest[winner].hit;
  return RaycastHit{.collider = colliders_[slotOf(winner)].collider,
                    .point = hit.point,
                    .normal = hit.normal,
                    .distance = hit.distance};
}

bool Physics::World::CanBeHitByRays(const ColliderState& state) const {
  return (physics_.queriesHitTriggers || !state.isTrigger) && state.object->layer != Layer::IgnoreRaycast;
}

void Physics::World::Report(const Component& component, std::string_view problem) {
  scene_.log().WriteOnce(fmt::format("error: physics: {} on {} {}", component.TypeName(),
                                     component.gameObject().Path(), problem));
}

}  // namespace platform
