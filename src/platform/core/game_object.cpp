#include "platform/core/game_object.h"

#include <fmt/format.h>

#include "platform/scene/scene.h"

namespace platform {

GameObject::GameObject(Scene& scene, std::string objectName)
    : name(std::move(objectName)), scene_(&scene), transform_(MakeTransform(*this)) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parentObject())
    if (!o->activeSelf_) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  UpdateLiveState();
}

void GameObject::KeepAcrossScenes() {
  // Only a root can move between scenes, as engines do.
  transform_->SetParent(nullptr);
  keptAcrossScenes_ = true;
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
  Component& added = *component;
  added.owner_ = this;
  components_.push_back(std::move(component));
  scene_->Register(added);
  return added;
}

GameObject* GameObject::FindChild(std::string_view path) const {
  const std::size_t slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (GameObject* child : transform_->children_) {
    if (child->name != head) continue;
    if (slash == std::string_view::npos) return child;
    if (GameObject* found = child->FindChild(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

std::string GameObject::Path() const {
  return parentObject() ? parentObject()->Path() + "/" + name : name;
}

void GameObject::ThrowMissing(const std::string& typeName, std::string_view where) const {
  throw MissingReference(fmt::format("missing reference: no {} on {}{}", typeName, Path(), where));
}

void GameObject::OnParentChanged() {
  UpdateLiveState();
}

void GameObject::UpdateLiveState() {
  scene_->Enliven(*this);
}

}  // namespace platform
