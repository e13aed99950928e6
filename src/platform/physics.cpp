// The physics world: registration, placing colliders, moving bodies, trigger events, rays.
#include "platform/physics.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "platform/game_object.h"
#include "platform/rigidbody.h"
#include "platform/scene.h"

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

Physics::Physics(Scene& scene) : scene_(scene), broadPhase_(kCellSize) {}

Physics::~Physics() {
  // Whatever is still registered outlives this world (objects kept across scenes): let it go.
  for (const ColliderState& state : colliders_) {
    state.collider->physics_ = nullptr;
    state.collider->slot_ = Collider::kUnregistered;
    state.collider->serial_ = 0;
  }
  for (const BodyState& body : bodies_) body.rigidbody->physics_ = nullptr;
}

// ---- registration ----

void Physics::Register(Collider& collider) {
  if (collider.physics_) return;
  const auto slot = static_cast<std::uint32_t>(colliders_.size());
  const ProxyId proxy = broadPhase_.Add(EmptyAabb(), false);
  if (proxy >= slotOfProxy_.size()) slotOfProxy_.resize(proxy + 1);
  slotOfProxy_[proxy] = slot;
  collider.physics_ = this;
  collider.slot_ = slot;
  collider.serial_ = nextSerial_++;
  colliders_.push_back(ColliderState{.collider = &collider,
                                     .transform = &collider.transform(),
                                     .serial = collider.serial_,
                                     .proxy = proxy,
                                     .local = collider.localShape(),
                                     .shape = EmptyShape{},
                                     .poseStamp = 0,
                                     .body = kNoBody,
                                     .isTrigger = collider.isTrigger()});
  PlaceCollider(colliders_.back());
  AttachToBody(colliders_.back());
  groupsChanged_ = true;
}

void Physics::Unregister(Collider& collider) {
  const std::uint32_t slot = collider.slot_;
  broadPhase_.Remove(colliders_[slot].proxy);
  if (slot + 1 != colliders_.size()) {
    colliders_[slot] = colliders_.back();
    colliders_[slot].collider->slot_ = slot;
    slotOfProxy_[colliders_[slot].proxy] = slot;
  }
  colliders_.pop_back();
  collider.physics_ = nullptr;
  collider.slot_ = Collider::kUnregistered;
  collider.serial_ = 0;
  groupsChanged_ = true;
}

void Physics::ColliderChanged(Collider& collider) {
  ColliderState& state = colliders_[collider.slot_];
  state.local = collider.localShape();
  state.isTrigger = collider.isTrigger();
  PlaceCollider(state);
}

void Physics::Register(Rigidbody& body) {
  if (body.physics_) return;
  if (bodyOfObject_.contains(&body.gameObject())) {
    Report(body, "is a second rigid body on its object; it is left out");
    return;
  }
  body.physics_ = this;
  bodyOfObject_[&body.gameObject()] = static_cast<std::int32_t>(bodies_.size());
  bodies_.push_back(
      BodyState{.rigidbody = &body, .transform = &body.transform(), .firstCollider = 0, .colliderCount = 0});
  attachmentsChanged_ = true;
}

void Physics::Unregister(Rigidbody& body) {
  const auto found =
      std::find_if(bodies_.begin(), bodies_.end(), [&](const BodyState& b) { return b.rigidbody == &body; });
  const auto index = static_cast<std::int32_t>(found - bodies_.begin());
  bodyOfObject_.erase(&body.gameObject());
  *found = bodies_.back();
  bodies_.pop_back();
  if (index < static_cast<std::int32_t>(bodies_.size()))
    bodyOfObject_[&bodies_[index].rigidbody->gameObject()] = index;
  body.physics_ = nullptr;
  attachmentsChanged_ = true;
}

// ---- placing colliders ----

void Physics::PlaceCollider(ColliderState& state) {
  state.poseStamp = state.transform->poseStamp();
  state.shape = Place(state.local, state.transform->localToWorld());
  if (IsEmpty(state.shape)) {
    Report(*state.collider,
           "has no volume (a size is zero, negative or not a number, or its transform is not finite); it "
           "touches "
           "nothing");
  }
  broadPhase_.Move(state.proxy, BoundsOf(state.shape));
}

void Physics::AttachToBody(ColliderState& state) {
  std::int32_t body = kNoBody;
  if (!bodyOfObject_.empty()) {
    for (const GameObject* object = &state.collider->gameObject(); object; object = object->parentObject()) {
      if (const auto found = bodyOfObject_.find(object); found != bodyOfObject_.end()) {
        body = found->second;
        break;
      }
    }
  }
  if (body != state.body) groupsChanged_ = true;
  state.body = body;
  broadPhase_.SetMoving(state.proxy, body != kNoBody);
}

void Physics::SyncColliders() {
  if (attachmentsChanged_) {
    for (ColliderState& state : colliders_) AttachToBody(state);
    attachmentsChanged_ = false;
    groupsChanged_ = true;
  }
  for (ColliderState& state : colliders_) {
    if (state.transform->poseStamp() == state.poseStamp) continue;
    PlaceCollider(state);
    AttachToBody(state);  // the collider or an object above it may have a new parent
  }
  if (groupsChanged_) GroupCollidersByBody();
}

// Each body's colliders as one run of bodyColliders_, in registration order.
void Physics::GroupCollidersByBody() {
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

void Physics::Step(float h) {
  if (!(h > 0.0f) || !std::isfinite(h)) return;
  SyncColliders();
  for (BodyState& body : bodies_) MoveBody(body, h);
  FindTriggerEvents();
}

void Physics::MoveBody(BodyState& body, float h) {
  Rigidbody& rigidbody = *body.rigidbody;
  const Vec3 acceleration = rigidbody.pendingAcceleration_ + (rigidbody.useGravity ? gravity : Vec3(0.0f));
  rigidbody.pendingAcceleration_ = Vec3(0.0f);
  if (rigidbody.isKinematic) return;
  const Vec3 position = body.transform->position();
  if (!IsFinite(position)) {
    Report(rigidbody, "is at a position that is not a number; it stays where it is");
    return;
  }
  if (!IsFinite(rigidbody.velocity)) {
    Report(rigidbody, "has a velocity that is not a number; it is set to zero");
    rigidbody.velocity = Vec3(0.0f);
  }
  Vec3 velocity = rigidbody.velocity + acceleration * h;
  if (!IsFinite(velocity)) {
    Report(rigidbody, "was given a force or gravity that is not a number; it is set to rest");
    velocity = Vec3(0.0f);
  }

  // The body's solid shapes and the obstacles near the whole way it may go.
  bodyShapes_.clear();
  float thickness = std::numeric_limits<float>::infinity();
  Aabb bounds = EmptyAabb();
  for (std::uint32_t i = 0; i < body.colliderCount; ++i) {
    const ColliderState& state = colliders_[bodyColliders_[body.firstCollider + i]];
    if (state.isTrigger || IsEmpty(state.shape)) continue;
    bodyShapes_.push_back(state.shape);
    thickness = std::min(thickness, Thickness(state.shape));
    bounds = Union(bounds, BoundsOf(state.shape));
  }
  const Vec3 travel = velocity * h;
  Vec3 offset(0.0f);
  bool supported = false;
  if (bodyShapes_.empty()) {
    offset = travel;  // nothing to collide with: a body without solid colliders flies free
  } else {
    const auto self = static_cast<std::int32_t>(&body - bodies_.data());
    broadPhase_.Query(Union(bounds, Aabb{bounds.min + travel, bounds.max + travel}).Expanded(kQueryMargin),
                      nearby_);
    obstacles_.clear();
    for (const ProxyId proxy : nearby_) {
      const ColliderState& state = colliders_[slotOfProxy_[proxy]];
      if (state.isTrigger || IsEmpty(state.shape)) continue;
      if (state.body == self || (state.body != kNoBody && !bodies_[state.body].rigidbody->isKinematic))
        continue;
      obstacles_.push_back(slotOfProxy_[proxy]);
    }
    const float length = glm::length(travel);
    const int substeps =
        std::clamp(static_cast<int>(std::ceil(length / (kSubstepShare * thickness))), 1, kMaxSubsteps);
    const float substep = h / static_cast<float>(substeps);
    for (int s = 0; s < substeps; ++s) {
      offset += velocity * substep;
      for (int pass = 0; pass < kMaxPushPasses; ++pass) {
        bool pushed = false;
        float lowest = std::numeric_limits<float>::infinity();
        for (const Shape& shape : bodyShapes_) {
          for (const std::uint32_t obstacle : obstacles_) {
            const std::optional<Contact> contact =
                Penetration(Translated(shape, offset), colliders_[obstacle].shape);
            if (!contact) continue;
            offset += contact->normal * contact->depth;
            // Keep only the sliding part of the velocity.
            const float into = glm::dot(velocity, contact->normal);
            if (into < 0.0f) velocity -= into * contact->normal;
            supported = supported || contact->normal.y >= kFloorNormalY;
            pushed = true;
          }
        }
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
  }
  // Friction acts on what is left after the move, so a body whose velocity is set every step
  // (a walking worker) covers exactly the ground asked for, while a thrown one comes to rest.
  if (supported && rigidbody.useGravity) {
    const float speed = std::sqrt(velocity.x * velocity.x + velocity.z * velocity.z);
    const float loss = friction * std::abs(gravity.y) * h;
    const float kept = speed > loss ? (speed - loss) / speed : 0.0f;
    velocity.x *= kept;
    velocity.z *= kept;
  }
  rigidbody.velocity = velocity;
  if (offset == Vec3(0.0f)) return;
  body.transform->SetPosition(position + offset);
  MoveBodyColliders(body, offset);
}

// The body's colliders move with it; placing them again from their matrices would give the
// same shapes, at more cost.
void Physics::MoveBodyColliders(const BodyState& body, const Vec3& offset) {
  for (std::uint32_t i = 0; i < body.colliderCount; ++i) {
    ColliderState& state = colliders_[bodyColliders_[body.firstCollider + i]];
    state.shape = Translated(state.shape, offset);
    state.poseStamp = state.transform->poseStamp();
    broadPhase_.Move(state.proxy, BoundsOf(state.shape));
  }
}

// ---- trigger events ----

void Physics::FindTriggerEvents() {
  broadPhase_.FindPairs(pairs_);
  current_.clear();
  for (const ProxyPair& pair : pairs_) {
    const ColliderState& a = colliders_[slotOfProxy_[pair.first]];
    const ColliderState& b = colliders_[slotOfProxy_[pair.second]];
    if (!a.isTrigger && !b.isTrigger) continue;
    if (a.body == b.body) continue;
    if (!Overlaps(a.shape, b.shape)) continue;
    const bool aFirst = a.serial < b.serial;
    const ColliderState& first = aFirst ? a : b;
    const ColliderState& second = aFirst ? b : a;
    current_.push_back(Overlap{first.serial, second.serial, first.collider, second.collider});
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

bool Physics::StillRegistered(const Ref<Collider>& collider, std::uint64_t serial) const {
  const Collider* c = collider.Get();
  return c && c->physics_ == this && c->serial_ == serial;
}

void Physics::DeliverTriggerEvents() {
  delivering_.swap(events_);
  for (const TriggerEvent& event : delivering_) {
    Deliver(event, event.pair.a, event.pair.serialA, event.pair.b, event.pair.serialB);
    Deliver(event, event.pair.b, event.pair.serialB, event.pair.a, event.pair.serialA);
  }
  delivering_.clear();
}

void Physics::Deliver(const TriggerEvent& event, const Ref<Collider>& self, std::uint64_t selfSerial,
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

std::optional<RaycastHit> Physics::RayCast(const Vec3& origin, const Vec3& direction, float maxDistance) {
  if (!IsFinite(origin) || !IsFinite(direction) || std::isnan(maxDistance)) {
    scene_.log().WriteOnce(
        "error: physics: a ray cast from or along a value that is not a number hits nothing");
    return std::nullopt;
  }
  const float length = glm::length(direction);
  if (!(length > 0.0f) || !(maxDistance >= 0.0f)) return std::nullopt;
  const Ray ray{.origin = origin, .direction = direction / length, .maxDistance = maxDistance};
  const auto hitDistance = [&](ProxyId proxy) -> std::optional<float> {
    const ColliderState& state = colliders_[slotOfProxy_[proxy]];
    if (state.isTrigger && !queriesHitTriggers) return std::nullopt;
    if (state.collider->gameObject().layer == Layer::IgnoreRaycast) return std::nullopt;
    const std::optional<RayHit> hit = platform::RayCast(ray, state.shape);
    return hit ? std::optional<float>(hit->distance) : std::nullopt;
  };
  const std::optional<ProxyRayHit> nearest =
      broadPhase_.RayCast(ray.origin, ray.direction, maxDistance, hitDistance);
  if (!nearest) return std::nullopt;
  const ColliderState& state = colliders_[slotOfProxy_[nearest->proxy]];
  const std::optional<RayHit> hit = platform::RayCast(ray, state.shape);
  return RaycastHit{
      .collider = state.collider, .point = hit->point, .normal = hit->normal, .distance = hit->distance};
}

void Physics::Report(const Component& component, std::string_view problem) {
  scene_.log().WriteOnce(fmt::format("error: physics: {} on {} {}", component.TypeName(),
                                     component.gameObject().Path(), problem));
}

}  // namespace platform
