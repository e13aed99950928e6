// Our physics against Bullet on one scene: a site of static boxes and trigger zones with a tenth
// of the colliders walking bodies (standing capsules on the ground, their velocity set every
// step as a controller does). Both sides build the same scene from one layout.
//
//   Step/ours/N, Step/bullet/N: one physics step of 0.02 s with trigger enter and leave found
//     (and, on our side, delivered to a component). Bullet: its discrete dynamics world with the
//     dbvt broad phase; zones are static objects without contact response, and the enter/leave
//     lists come from its contact manifolds, sorted and compared step to step.
//   Rays/ours/N, Rays/bullet/N: closest-hit ray casts of length 10 through the same scene.
//
// The "per_collider" counter is the time of one step divided by the number of colliders.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene.h"

namespace {

constexpr float kStep = 0.02f;
constexpr float kCellSpacing = 3.0f;
constexpr float kWalkSpeed = 3.0f;
// Walkers turn back now and then, so they keep to their part of the site.
constexpr int kStepsPerLeg = 100;
constexpr float kBodyRadius = 0.4f;
constexpr float kBodyHeight = 1.8f;
constexpr int kRaysPerIteration = 1000;
constexpr float kRayLength = 10.0f;

enum class Kind { Wall, Zone, Walker };

struct Piece {
  Kind kind;
  platform::Vec3 position;
  platform::Vec3 size;       // boxes
  platform::Vec3 direction;  // walkers
};

// One collider per cell of a square grid, jittered: a tenth walkers, a third of the rest zones.
std::vector<Piece> Layout(int count) {
  std::mt19937 dice(5);
  const auto unit = [&] { return static_cast<float>(dice() >> 8) * (1.0f / 16777216.0f); };
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
  std::vector<Piece> pieces;
  for (int i = 0; i < count; ++i) {
    const platform::Vec3 cell{(i % side) * kCellSpacing, 0, (i / side) * kCellSpacing};
    const platform::Vec3 jitter{unit() - 0.5f, 0, unit() - 0.5f};
    if (i % 10 == 0) {
      const float angle = unit() * 6.2831853f;
      pieces.push_back({Kind::Walker,
                        cell + platform::Vec3(0, kBodyHeight / 2, 0),
                        {},
                        {std::cos(angle), 0, std::sin(angle)}});
    } else if (i % 3 == 0) {
      const platform::Vec3 size{1.5f + unit(), 2, 1.5f + unit()};
      pieces.push_back({Kind::Zone, cell + jitter + platform::Vec3(0, 1, 0), size, {}});
    } else {
      const platform::Vec3 size{0.5f + unit(), 1 + unit(), 0.5f + unit()};
      pieces.push_back({Kind::Wall, cell + jitter + platform::Vec3(0, size.y / 2, 0), size, {}});
    }
  }
  return pieces;
}

platform::Vec3 WalkVelocity(const Piece& walker, int step) {
  return walker.direction * (((step / kStepsPerLeg) % 2 == 0) ? kWalkSpeed : -kWalkSpeed);
}

// Ray origins and directions, the same for both sides.
std::vector<std::pair<platform::Vec3, platform::Vec3>> Rays(int count) {
  std::mt19937 dice(9);
  const auto unit = [&] { return static_cast<float>(dice() >> 8) * (1.0f / 16777216.0f); };
  const float extent = std::ceil(std::sqrt(static_cast<float>(count))) * kCellSpacing;
  std::vector<std::pair<platform::Vec3, platform::Vec3>> rays;
  for (int i = 0; i < kRaysPerIteration; ++i) {
    const float angle = unit() * 6.2831853f;
    rays.push_back(
        {{unit() * extent, 0.2f + unit() * 1.5f, unit() * extent}, {std::cos(angle), 0, std::sin(angle)}});
  }
  return rays;
}

// ---- ours ----

struct EventCounter : platform::Behaviour<EventCounter> {
  static constexpr std::string_view kTypeName = "EventCounter";
  std::int64_t* count = nullptr;
  void OnTriggerEnter(platform::Collider&) override { ++*count; }
  void OnTriggerExit(platform::Collider&) override { ++*count; }
};

class OurSite {
 public:
  explicit OurSite(const std::vector<Piece>& pieces) : log_([](std::string_view) {}), scene_(log_) {
    scene_.Begin();
    for (const Piece& piece : pieces) {
      platform::GameObject& object = scene_.CreateObject("Piece");
      object.transform().SetPosition(piece.position);
      if (piece.kind == Kind::Walker) {
        auto& capsule = object.AddComponent<platform::CapsuleCollider>();
        capsule.SetRadius(kBodyRadius);
        capsule.SetHeight(kBodyHeight);
        walkers_.push_back({&object.AddComponent<platform::Rigidbody>(), piece});
        object.AddComponent<EventCounter>().count = &events;
      } else {
        auto& box = object.AddComponent<platform::BoxCollider>();
        box.SetSize(piece.size);
        box.SetIsTrigger(piece.kind == Kind::Zone);
      }
    }
  }

  void Step() {
    for (auto& [body, piece] : walkers_) {
      const platform::Vec3 v = WalkVelocity(piece, steps_);
      body->velocity = {v.x, body->velocity.y, v.z};
    }
    scene_.physics().Step(kStep);
    scene_.physics().DeliverTriggerEvents();
    ++steps_;
  }

  bool RayHits(const platform::Vec3& origin, const platform::Vec3& direction) {
    return scene_.physics().RayCast(origin, direction, kRayLength).has_value();
  }

  std::int64_t events = 0;

 private:
  platform::Log log_;
  platform::Scene scene_;
  std::vector<std::pair<platform::Rigidbody*, Piece>> walkers_;
  int steps_ = 0;
};

// ---- Bullet ----

class BulletSite {
 public:
  explicit BulletSite(const std::vector<Piece>& pieces)
      : dispatcher_(&configuration_), world_(&dispatcher_, &broadphase_, &solver_, &configuration_) {
    world_.setGravity({0, -9.81f, 0});
    // Static objects keep their bounds; only moving ones are updated each step.
    world_.setForceUpdateAllAabbs(false);
    AddStatic(std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0), {0, 0, 0}, false);
    for (const Piece& piece : pieces) {
      const btVector3 at(piece.position.x, piece.position.y, piece.position.z);
      if (piece.kind == Kind::Walker) {
        AddWalker(at, piece);
      } else {
        const platform::Vec3 half = piece.size * 0.5f;
        AddStatic(std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z)), at,
                  piece.kind == Kind::Zone);
      }
    }
  }

  ~BulletSite() {
    for (auto& body : bodies_) world_.removeRigidBody(body.get());
    for (auto& object : statics_) world_.removeCollisionObject(object.get());
  }

  void Step() {
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
      const platform::Vec3 v = WalkVelocity(walkers_[i], steps_);
      btRigidBody& body = *bodies_[i];
      body.setLinearVelocity({v.x, body.getLinearVelocity().y(), v.z});
    }
    world_.stepSimulation(kStep, 0);
    FindTriggerEvents();
    ++steps_;
  }

  bool RayHits(const platform::Vec3& origin, const platform::Vec3& direction) {
    const btVector3 from(origin.x, origin.y, origin.z);
    const btVector3 to = from + kRayLength * btVector3(direction.x, direction.y, direction.z);
    btCollisionWorld::ClosestRayResultCallback result(from, to);
    // A ray meets every group, as ours do.
    result.m_collisionFilterGroup = btBroadphaseProxy::AllFilter;
    result.m_collisionFilterMask = btBroadphaseProxy::AllFilter;
    world_.rayTest(from, to, result);
    return result.hasHit();
  }

  std::int64_t events = 0;

 private:
  enum Group : int { kStaticGroup = 1, kZoneGroup = 2, kBodyGroup = 4 };

  void AddStatic(std::unique_ptr<btCollisionShape> shape, const btVector3& at, bool zone) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(shape.get());
    object->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
    object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                              (zone ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    object->setUserIndex(zone ? 1 : 0);
    world_.addCollisionObject(object.get(), zone ? kZoneGroup : kStaticGroup, kBodyGroup);
    shapes_.push_back(std::move(shape));
    statics_.push_back(std::move(object));
  }

  void AddWalker(const btVector3& at, const Piece& piece) {
    auto shape = std::make_unique<btCapsuleShape>(kBodyRadius, kBodyHeight - 2 * kBodyRadius);
    btVector3 inertia(0, 0, 0);
    shape->calculateLocalInertia(1.0f, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape.get(), inertia);
    info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), at);
    info.m_friction = 0.0f;
    auto body = std::make_unique<btRigidBody>(info);
    body->setAngularFactor(0.0f);  // walkers do not topple, as ours do not turn
    body->setActivationState(DISABLE_DEACTIVATION);
    body->setUserIndex(2);
    world_.addRigidBody(body.get(), kBodyGroup, kStaticGroup | kZoneGroup);
    shapes_.push_back(std::move(shape));
    bodies_.push_back(std::move(body));
    walkers_.push_back(piece);
  }

  // Pairs of a zone and a body with a contact inside both, compared with the last step's.
  void FindTriggerEvents() {
    current_.clear();
    const int manifolds = dispatcher_.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
      const btPersistentManifold* manifold = dispatcher_.getManifoldByIndexInternal(i);
      const btCollisionObject* a = manifold->getBody0();
      const btCollisionObject* b = manifold->getBody1();
      if (a->getUserIndex() != 1 && b->getUserIndex() != 1) continue;
      bool touching = false;
      for (int c = 0; c < manifold->getNumContacts() && !touching; ++c) {
        touching = manifold->getContactPoint(c).getDistance() < 0.0f;
      }
      if (touching) current_.push_back(std::minmax(a, b));
    }
    std::sort(current_.begin(), current_.end());
    changed_.clear();
    std::set_symmetric_difference(current_.begin(), current_.end(), previous_.begin(), previous_.end(),
                                  std::back_inserter(changed_));
    events += static_cast<std::int64_t>(changed_.size());
    previous_.swap(current_);
  }

  using Pair = std::pair<const btCollisionObject*, const btCollisionObject*>;

  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_;
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btCollisionObject>> statics_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
  std::vector<Piece> walkers_;
  std::vector<Pair> current_;
  std::vector<Pair> previous_;
  std::vector<Pair> changed_;
  int steps_ = 0;
};

// ---- benchmarks ----

template <class Site>
void Step(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Site site(Layout(count));
  for (int i = 0; i < 10; ++i) site.Step();  // let the walkers settle on the ground
  for (auto _ : state) site.Step();
  state.counters["per_collider"] =
      benchmark::Counter(static_cast<double>(count),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["events"] = static_cast<double>(site.events);
}

template <class Site>
void RayCasts(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Site site(Layout(count));
  site.Step();
  const auto rays = Rays(count);
  std::int64_t hits = 0;
  for (auto _ : state) {
    for (const auto& [origin, direction] : rays) hits += site.RayHits(origin, direction) ? 1 : 0;
  }
  state.SetItemsProcessed(state.iterations() * kRaysPerIteration);
  state.counters["hit_share"] =
      static_cast<double>(hits) / static_cast<double>(state.iterations() * kRaysPerIteration);
}

BENCHMARK(Step<OurSite>)->Name("Step/ours")->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMicrosecond);
BENCHMARK(Step<BulletSite>)
    ->Name("Step/bullet")
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(16000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(RayCasts<OurSite>)->Name("Rays/ours")->Arg(1000)->Arg(16000)->Unit(benchmark::kMicrosecond);
BENCHMARK(RayCasts<BulletSite>)->Name("Rays/bullet")->Arg(1000)->Arg(16000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
