// The component classes a scene file may name, each with its factory and its field binding, both
// made at compile time from what the class declares once (kTypeName and Fields). Registration is
// explicit: the engine's classes through RegisterEngineComponents, the game's through its own
// function, so nothing depends on the order of static initialisation.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/field_flags.h"
#include "platform/scene_file/field_binder.h"

namespace platform {

struct FieldInfo {
  std::string_view name;
  bool required = false;
};

struct ComponentType {
  std::string_view name;
  std::function<std::unique_ptr<Component>()> create;
  void (*bindFields)(Component& component, FieldBinder& binder) = nullptr;
  std::vector<FieldInfo> fields;  // in declaration order
};

class ComponentRegistry {
 public:
  // A class with a default constructor.
  template <class T>
  void Add() {
    Add<T>([] { return std::make_unique<T>(); });
  }

  // A class whose instances need something from outside (a service, a test's recorder).
  template <class T, class Factory>
  void Add(Factory make) {
    static_assert(std::is_base_of_v<Component, T>, "only components can be named in a scene file");
    static_assert(
        requires { T::kTypeName; }, "a component class names itself with kTypeName");
    ComponentType type{
        T::kTypeName, [make]() -> std::unique_ptr<Component> { return make(); }, &BindFields<T>, {}};
    // One throwaway instance lists the fields, so registration can check their names.
    const std::unique_ptr<T> probe = make();
    FieldLister lister;
    if constexpr (requires(T & t) { t.Fields(lister); }) probe->Fields(lister);
    type.fields = std::move(lister.fields);
    Insert(std::move(type));
  }

  const ComponentType* Find(std::string_view name) const;
  std::vector<std::string_view> Names() const;  // in alphabetical order

 private:
  struct FieldLister {
    template <class T, class... Flags>
    void operator()(const char* name, T&, Flags... flags) {
      fields.push_back({name, (false || ... || (flags == FieldFlag::Required))});
    }
    std::vector<FieldInfo> fields;
  };

  template <class T>
  static void BindFields(Component& component, FieldBinder& binder) {
    if constexpr (requires(T & t) { t.Fields(binder); }) static_cast<T&>(component).Fields(binder);
  }

  // Throws std::logic_error for a second class of the same name, or a field declared twice or
  // under a name the file format keeps for itself.
  void Insert(ComponentType type);

  std::map<std::string, ComponentType, std::less<>> types_;
};

// The engine's own components that scenes can use (colliders, bodies, tween animations, ...).
void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace platform
