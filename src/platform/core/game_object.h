// The core part owns what every other part builds on: generational handles (Ref), objects, components
// and their transforms, the math types, colours, time, the log, the tables that name enums and fields,
// and the strict JSON reader that scene files and stored settings are read with.
//
// A scene object: name, tag, layer, active flag, transform and the components it owns.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/enum_names.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "platform/core/transform_storage.h"
#include "platform/core/type_name.h"

namespace platform {

class Scene;

enum class Layer { Default, IgnoreRaycast };
constexpr std::array<EnumName<Layer>, 2> EnumNames(Layer) {
  return {{{"Default", Layer::Default}, {"IgnoreRaycast", Layer::IgnoreRaycast}}};
}

class GameObject : public Object {
 public:
  GameObject(Scene& scene, std::string name);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject() override;

  std::string name;
  std::string tag;
  Layer layer = Layer::Default;

  Scene& scene() const { return *scene_; }
  Transform& transform() { return *transform_; }
  const Transform& transform() const { return *transform_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  // Activating runs creation (first time only) and enable of the components that come alive,
  // inside this call; deactivating disables them and ends their routines.
  void SetActive(bool active);

  bool isTemplate() const { return isTemplate_; }
  bool isMarkedForDestroy() const { return markedForDestroy_; }
  // Shown, with every parent, and not on its way out (a destroy marks the whole subtree).
  bool isLive() const { return !markedForDestroy_ && activeInHierarchy(); }
  // Survives the loading of another scene.
  void KeepAcrossScenes();
  bool keptAcrossScenes() const { return keptAcrossScenes_; }

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    return static_cast<T&>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  Component& AddComponent(std::unique_ptr<Component> component);

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = ComponentCast<T>(c.get())) return t;
    return nullptr;
  }
  // On this object or its nearest parent that has one.
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parentObject())
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  // On this object or the first descendant that has one, depth first.
  template <class T>
  T* GetComponentInChildren() const {
    if (T* t = GetComponent<T>()) return t;
    for (const GameObject* child : transform_->children_)
      if (T* t = child->GetComponentInChildren<T>()) return t;
    return nullptr;
  }
  // The component this object must have; without one the call that asked ends with a missing
  // reference that names the type and this object.
  template <class T>
  T& Require() const {
    if (T* t = GetComponent<T>()) return *t;
    ThrowMissing(ReadableTypeName<T>(), "");
  }
  // On this object or its nearest parent that has one; likewise a fault when none has.
  template <class T>
  T& RequireInParent() const {
    if (T* t = GetComponentInParent<T>()) return *t;
    ThrowMissing(ReadableTypeName<T>(), " or a parent of it");
  }
  // Calls `visit` with each component that is a T, in order, without gathering them.
  template <class T, class F>
  void ForEachComponent(F&& visit) const {
    for (const auto& c : components_)
      if (auto* t = ComponentCast<T>(c.get())) visit(*t);
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (const auto& c : components_)
      if (auto* t = ComponentCast<T>(c.get())) found.push_back(t);
    return found;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  GameObject* parentObject() const { return transform_->parent_; }
  // Child by name, or by a path of names separated by '/'.
  GameObject* FindChild(std::string_view path) const;
  // "Root/Child/Grandchild".
  std::string Path() const;

 private:
  friend class Scene;
  friend class Transform;

  [[noreturn]] void ThrowMissing(const std::string& typeName, std::string_view where) const;
  void OnParentChanged();
  void UpdateLiveState();

  Scene* scene_;
  TransformPtr transform_;  // in the dense store, for loops over many transforms
  std::vector<std::unique_ptr<Component>> components_;
  // On a copy of a template: the template, which later copies may be made over this one from
  // once it is destroyed.
  Ref<const GameObject> copiedFrom_;
  bool activeSelf_ = true;
  bool isTemplate_ = false;
  bool markedForDestroy_ = false;
  bool keptAcrossScenes_ = false;
  bool spare_ = false;  // destroyed, and kept by the scene to make a later copy over
};

}  // namespace platform
