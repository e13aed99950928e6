// The base of every game and engine component, and `Behaviour<T>`, which gives a component
// class its type name, its copy for templates, its reference fields and its named operations
// from what the class declares once:
//
//   class OilGenerator : public platform::Behaviour<OilGenerator> {
//    public:
//     static constexpr std::string_view kTypeName = "OilGenerator";
//     template <class V> void Fields(V& v) { v("slots", slots); v("speed", speed); }
//     template <class V> static void Operations(V& v) { v("LoadNormalCan", &OilGenerator::LoadNormalCan); }
//     ...
//   };
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/core/field_locator.h"
#include "platform/core/ref.h"
#include "platform/core/reference_visitor.h"
#include "platform/core/state_hasher.h"
#include "platform/routines/routine.h"

namespace platform {

class Collider;
class GameObject;
class Input;
class Log;
class Scene;
class Transform;
struct Time;

// The frame steps a component can take part in, as bits: a frame calls a step only on the
// components whose class overrides it.
enum FrameStep : std::uint8_t {
  kFixedUpdateStep = 1,
  kReadInputStep = 2,
  kUpdateStep = 4,
  kLateUpdateStep = 8,
  kEveryFrameStep = 15,
};

class Component : public Object {
 public:
  Component() = default;
  Component(const Component& other) : Object(other), enabled_(other.enabled_) {}
  Component& operator=(const Component&) = delete;
  ~Component() override;

  virtual std::string_view TypeName() const = 0;
  virtual std::unique_ptr<Component> Clone() const = 0;
  // Turns this component, at rest and of `original`'s class, into what Clone would make of
  // `original`, in place: a kept copy of a template is made over without a new allocation.
  virtual void BecomeCopyOf(const Component& original) = 0;
  // Lets the scene remap the handles a copy holds into its own subtree.
  virtual void VisitReferences(ReferenceVisitor&) {}
  // The name of the declared field stored at `address`, or empty (faults name the field whose
  // handle was missing).
  virtual std::string FieldAt(const void*) const { return {}; }
  // Hands every declared field to the state hash (see scene_hash.h).
  virtual void HashFields(StateHasher&) {}
  // Calls a named operation (delayed calls, buttons); false when the class has none of that name.
  virtual bool CallOperation(std::string_view) { return false; }
  virtual bool HasOperation(std::string_view) const { return false; }
  // What is wrong with this component as a scene file set it up (checked once every reference is
  // resolved, before anything plays); empty when it is sound.
  virtual std::vector<std::string> LoadProblems() const { return {}; }
  // Whether this component's class is, or derives from, the one whose kind key is `key` (see
  // ComponentCast).
  virtual bool IsKind(const void*) const { return false; }
  // The frame steps this class overrides (FrameStep bits); every one unless the class says.
  virtual std::uint8_t OverriddenSteps() const { return kEveryFrameStep; }

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  Scene& scene() const;
  const Time& time() const;
  Log& log() const;
  const Input& input() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  // Starts a routine on this component; its first step runs now. Starting a routine on an
  // inactive object is refused and logged, as it could never run.
  void StartRoutine(Routine routine);
  void StopAllRoutines();
  // Calls the operation `name` after `seconds` of game time, unless the object is gone or inactive.
  void Invoke(std::string_view name, float seconds);

  // What the host calls; every one is optional.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  // Frame step 2, for the engine's input readers (the joystick) before any frame step.
  virtual void ReadInput() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class Scene;

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool live_ = false;  // OnEnable has run and OnDisable has not
  bool started_ = false;
  bool startQueued_ = false;
  std::uint8_t steps_ = kEveryFrameStep;  // OverriddenSteps, kept by the scene at registration
  bool running_ = false;                  // in the scene's lists of its steps: live and started
  std::uint64_t runOrder_ = 0;            // its place in the scene's creation order
};

template <class T>
concept HasFields = requires(T& t, ReferenceVisitor& v) {
  t.Fields(v);
};

// `Base` lets an engine family of components (colliders) share a base class of its own.
template <class Derived, class Base = Component>
class Behaviour : public Base {
 public:
  // The class this behaviour was declared for, and a key whose address names it.
  using BehaviourOf = Derived;
  static constexpr char kKindKey = 0;

  std::string_view TypeName() const override { return Derived::kTypeName; }
  bool IsKind(const void* key) const override { return key == &kKindKey || Base::IsKind(key); }
  // A step is overridden when the class, or a base between it and Component, declares it.
  std::uint8_t OverriddenSteps() const override {
    using Step = void (Component::*)();
    return (std::is_same_v<decltype(&Derived::FixedUpdate), Step> ? 0 : kFixedUpdateStep) |
           (std::is_same_v<decltype(&Derived::ReadInput), Step> ? 0 : kReadInputStep) |
           (std::is_same_v<decltype(&Derived::Update), Step> ? 0 : kUpdateStep) |
           (std::is_same_v<decltype(&Derived::LateUpdate), Step> ? 0 : kLateUpdateStep);
  }

  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
  void BecomeCopyOf(const Component& original) override {
    auto* self = static_cast<Derived*>(this);
    std::destroy_at(self);
    std::construct_at(self, static_cast<const Derived&>(original));
  }

  void VisitReferences(ReferenceVisitor& visitor) override {
    if constexpr (HasFields<Derived>) static_cast<Derived&>(*this).Fields(visitor);
  }
  void HashFields(StateHasher& hasher) override {
    if constexpr (HasFields<Derived>) static_cast<Derived&>(*this).Fields(hasher);
  }

  std::string FieldAt(const void* address) const override {
    FieldLocator locator(address);
    // Fields declarations take the component as they bind it; the locator only compares addresses.
    if constexpr (HasFields<Derived>)
      const_cast<Derived&>(static_cast<const Derived&>(*this)).Fields(locator);
    return locator.found();
  }

  bool CallOperation(std::string_view name) override {
    auto method = FindOperation(name);
    if (!method) return false;
    (static_cast<Derived&>(*this).*method)();
    return true;
  }

  bool HasOperation(std::string_view name) const override { return FindOperation(name) != nullptr; }

 private:
  using Method = void (Derived::*)();

  static Method FindOperation(std::string_view name) {
    if constexpr (requires(OperationCollector & c) { Derived::Operations(c); }) {
      static const auto table = [] {
        OperationCollector collector;
        Derived::Operations(collector);
        return collector.methods;
      }();
      auto found = table.find(std::string(name));
      return found == table.end() ? nullptr : found->second;
    } else {
      return nullptr;
    }
  }

  struct OperationCollector {
    std::unordered_map<std::string, Method> methods;
    void operator()(std::string_view name, Method method) { methods.emplace(std::string(name), method); }
  };
};

// `component` as a T, or nullptr. Finding components by class runs every frame, and dynamic_cast
// compares type names as strings; a class declared as Behaviour<T> is recognised by its key
// instead. Any other T (an interface, a family base such as Collider) takes dynamic_cast.
template <class T>
concept DeclaredBehaviour = std::is_same_v<typename T::BehaviourOf, T>;

template <class T>
T* ComponentCast(Component* component) {
  using Plain = std::remove_cv_t<T>;
  if constexpr (DeclaredBehaviour<Plain>) {
    return component->IsKind(&Plain::kKindKey) ? static_cast<T*>(component) : nullptr;
  } else {
    return dynamic_cast<T*>(component);
  }
}

}  // namespace platform
