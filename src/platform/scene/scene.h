// The scene part owns a scene, its queries and the host that drives it: the frame order, the frame
// pacer and the delayed calls by name.
//
// A scene: the objects it owns (in creation order), the templates it copies at run time, and
// the services its components use (time, input, log, routines, delayed calls, tweens, physics).
// The host drives it frame by frame; see host.h for the order.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <exception>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/core/reference_visitor.h"
#include "platform/core/time.h"
#include "platform/core/vector_lender.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/routines/routine_scheduler.h"
#include "platform/scene/delayed_calls.h"
#include "platform/tweens/tween_pool.h"

namespace platform {

class AdsService;
class Camera;
class Settings;

class Scene {
 public:
  explicit Scene(Log& log);
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  // A template is never played; Instantiate copies it into the scene.
  GameObject& CreateTemplate(std::string name);
  GameObject* FindTemplate(std::string_view name) const;
  // A root object by name, or a path "Root/Child/Grandchild".
  GameObject* Find(std::string_view path) const;
  std::vector<GameObject*> Roots() const;
  // Visits the roots in Roots' order without gathering them, for hot paths that walk the scene.
  template <class F>
  void ForEachRoot(F&& visit) const {
    for (const auto& o : objects_)
      if (!o->isTemplate_ && !o->parentObject()) visit(*o);
  }

  // A deep copy of `original` (a template or a scene object) with its handles into its own
  // subtree pointed at the copy. The copy comes alive inside this call if it is active.
  // Destroyed copies of a template are kept, and a later copy of it is made over one of them
  // (with new handles, so handles to the destroyed one stay absent): steady play allocates no
  // objects.
  GameObject& Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation = kIdentity,
                          Transform* parent = nullptr);
  // The object and its children go at the end of the frame, or after `seconds` of game time.
  void Destroy(GameObject& object, float seconds = 0.0f);

  // Creation of every active object, then enable, and queues the start steps.
  void Begin();
  bool begun() const { return begun_; }

  const Time& time() const { return time_; }
  Time& mutableTime() { return time_; }
  Input& input() { return input_; }
  Log& log() { return log_; }
  RoutineScheduler& routines() { return routines_; }
  DelayedCalls& delayedCalls() { return delayedCalls_; }
  TweenPool& tweens() { return tweens_; }
  Physics& physics() { return physics_; }
  // The player's persistent settings, or nullptr when this run keeps nothing (the host sets it).
  Settings* persistentSettings() const { return persistentSettings_; }
  void SetPersistentSettings(Settings* settings) { persistentSettings_ = settings; }
  // The ads service, or nullptr when this run shows no ads (the host sets it).
  AdsService* adsService() const { return adsService_; }

  // A component's request that the app start this scene again from its file, after this frame.
  void RequestRestart() { restartRequested_ = true; }
  bool restartRequested() const { return restartRequested_; }
  void SetAdsService(AdsService* service) { adsService_ = service; }

  // Runs one component call under the host's guard: an exception ends the call, is logged
  // once with the component and its object, and everything else goes on.
  template <class F>
  void Guarded(const Component& component, std::string_view phase, F&& call) {
    try {
      call();
    } catch (const std::exception& failure) {
      ReportFailure(component, phase, failure);
    } catch (...) {
      ReportFailure(component, phase, "unknown exception");
    }
  }
  // A missing reference held by one of the component's fields is reported with that field's name.
  void ReportFailure(const Component& component, std::string_view phase, const std::exception& failure);
  void ReportFailure(const Component& component, std::string_view phase, std::string_view what);

  // Calls `step` for every live, started component whose class overrides the frame step `which`,
  // in creation order. A component switched on or off by an earlier one's step is seen at its
  // turn; components created during the pass have not started, and wait for the next one.
  template <class F>
  void ForEachStarted(FrameStep which, std::string_view phase, F&& step) {
    const std::vector<Runner>& runners = runners_[StepIndex(which)];
    for (std::size_t i = 0; i < runners.size();) {
      const Runner runner = runners[i];
      const std::uint64_t version = runnersVersion_;
      Guarded(*runner.component, phase, [&] { step(*runner.component); });
      i = version == runnersVersion_ ? i + 1 : FirstRunnerFrom(runners, runner.order + 1);
    }
  }
  void RunPendingStarts();
  // Frame step 7: delayed destroys that are due, then everything marked goes.
  void CollectDestroyed();

  // Moves an object kept across scenes (and its children) into `other`.
  void MoveKeptObjectsTo(Scene& other);

  std::size_t objectCount() const;

  // Changes whenever the scene's make-up may have changed: an object made, marked for destruction
  // or destroyed, activated or deactivated, re-parented, a component added, enabled or disabled, a
  // collider switched between trigger and solid. Poses and other component fields are not part of it. Lists
  // gathered by a walk of the scene stay right while it holds; stamps are unique across scenes.
  std::uint64_t structureStamp() const { return structureStamp_; }
  // Whether an object's make-up (its tag and components) is of interest to a reader. A plain
  // function, so that every reader of one kind shares one watch.
  using Concern = bool (*)(const GameObject&);
  // The structure stamp as far as `concern` goes: it moves only with the changes whose objects (the
  // one changed and everything under it) include one that `concern` holds for, and with every
  // object made (its tag and components come later). Lists gathered by a walk for the objects of
  // concern stay right while it holds. The first call starts the watch; it lasts the scene's life.
  std::uint64_t structureStampOf(Concern concern) const;

 private:
  friend class Camera;
  friend class Collider;
  friend class Component;
  friend class GameObject;

  // Every object of the subtree, parents before children.
  static void CollectSubtree(GameObject& root, std::vector<GameObject*>& out);
  void Register(Component& component);
  // Brings to life (or puts to rest) the components of these subtrees whose state changed:
  // creation of all of them first, then enable.
  void Enliven(GameObject& root);
  void Enliven(std::span<GameObject* const> roots);
  // Copies `from` and its children under `into` (inactive), noting each original with its copy.
  GameObject& CopyTree(const GameObject& from, GameObject* into, ReferenceVisitor::Copies& copies,
                       std::vector<std::pair<GameObject*, bool>>& activeFlags);
  // What CopyTree gives an object of its own: the original's name, tag, layer and local pose,
  // inactive for now.
  void CopyObjectState(const GameObject& from, GameObject& to, ReferenceVisitor::Copies& copies,
                       std::vector<std::pair<GameObject*, bool>>& activeFlags);
  // A kept copy of `original` made over as CopyTree would copy it, or nullptr when none is kept.
  GameObject* ReuseSpare(const GameObject& original, ReferenceVisitor::Copies& copies,
                         std::vector<std::pair<GameObject*, bool>>& activeFlags);
  void RenewTree(const GameObject& from, GameObject& to, ReferenceVisitor::Copies& copies,
                 std::vector<std::pair<GameObject*, bool>>& activeFlags);
  // Frame step 7: those of the destroyed roots that are copies of templates and can be made over
  // later give up their handles and leave the scene's list (nulls left there) for the kept copies.
  void KeepSpares(std::vector<GameObject*>& destroyedRoots);
  void MarkForDestroy(GameObject& object);
  void DestroyNow(GameObject& root);
  // A change of `roots` and everything under them.
  void StructureChanged(std::span<GameObject* const> roots);
  void StructureChanged(GameObject& root) {
    GameObject* const roots[] = {&root};
    StructureChanged(roots);
  }
  // A change that concerns every watch.
  void StructureChanged();

  inline static std::uint64_t lastStructureStamp_ = 0;

  Log& log_;
  Time time_;
  Input input_;
  std::vector<std::unique_ptr<GameObject>> objects_;  // every object and template, in creation order
  // For each frame step, the live, started components whose class overrides it, in creation
  // order: a frame visits only those, and never touches a component that is switched off.
  struct Runner {
    std::uint64_t order;  // the component's place in creation order
    Component* component;
  };
  static constexpr std::size_t kStepCount = 4;
  static std::size_t StepIndex(FrameStep step) {
    return static_cast<std::size_t>(std::countr_zero(unsigned{step}));
  }
  // The index of the first runner at or after `order`.
  static std::size_t FirstRunnerFrom(const std::vector<Runner>& runners, std::uint64_t order);
  // Keeps the component in (or out of) the lists of its steps as it comes to life and starts, or
  // is switched off.
  void UpdateRunner(Component& component);
  void SetRunning(Component& component, bool running);
  std::array<std::vector<Runner>, kStepCount> runners_;
  std::uint64_t nextRunOrder_ = 0;
  std::uint64_t runnersVersion_ = 0;  // changes whenever a list does
  std::vector<Component*> pendingStarts_;
  struct DelayedDestroy {
    double due;
    Ref<GameObject> object;
  };
  std::vector<DelayedDestroy> delayedDestroys_;
  std::vector<DelayedDestroy> dueDestroys_;
  // Destroyed copies of each template, each copy's objects parents first.
  struct Spares {
    const GameObject* original;
    std::vector<std::unique_ptr<GameObject>> objects;
  };
  std::vector<Spares> spares_;
  Spares* SparesOf(const GameObject& original);
  // Working lists of the calls that gather objects, kept so that steady play allocates none.
  VectorLender<GameObject*> objectLists_;
  VectorLender<Component*> componentLists_;
  VectorLender<std::pair<const Object*, Object*>> copyLists_;
  VectorLender<std::pair<GameObject*, bool>> flagLists_;
  Settings* persistentSettings_ = nullptr;
  bool restartRequested_ = false;
  AdsService* adsService_ = nullptr;
  // Kept by the cameras as they come alive and go to rest, in that order: choosing the camera
  // that draws, or the main one, costs the few cameras instead of a walk of the whole scene.
  std::vector<Ref<Camera>> liveCameras_;
  std::uint64_t structureStamp_ = ++lastStructureStamp_;
  struct Watch {
    Concern concern;
    std::uint64_t stamp;
  };
  // Started by readers that only look; a watch changes nothing the scene holds.
  mutable std::vector<Watch> watches_;
  bool anyMarked_ = false;
  bool begun_ = false;
  // Services last, so they go before the objects they refer to.
  RoutineScheduler routines_{*this};
  DelayedCalls delayedCalls_{*this};
  TweenPool tweens_{*this};
  Physics physics_{*this};
};

}  // namespace platform
