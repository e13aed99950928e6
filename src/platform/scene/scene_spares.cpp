// Destroyed copies of templates, kept to make later copies over. The game copies a template for
// each can and cash bundle it makes and destroys the copy when it is used up; making the next
// copy over a destroyed one keeps steady play from allocating objects, components and their
// storage anew. A copy made over is what a fresh copy would be: every value comes from the
// original again, every object and component gets a new handle, and it joins the scene's lists
// at the end, as a new object would.
#include <typeinfo>

#include "platform/scene/scene.h"

namespace platform {
namespace {

bool IsTemplateRoot(const GameObject& object) {
  return object.isTemplate() && !object.parentObject();
}

std::size_t SubtreeSize(const GameObject& root) {
  std::size_t size = 1;
  for (std::size_t i = 0; i < root.transform().childCount(); ++i)
    size += SubtreeSize(root.transform().GetChild(i)->gameObject());
  return size;
}

// Whether `copy`, destroyed, has the objects and component classes of `original`, so that it can
// be made over into a copy of it.
bool FitsAsCopyOf(const GameObject& copy, const GameObject& original) {
  if (!copy.isMarkedForDestroy() || copy.keptAcrossScenes()) return false;
  const auto& components = copy.components();
  const auto& originals = original.components();
  if (components.size() != originals.size()) return false;
  for (std::size_t i = 0; i < components.size(); ++i) {
    const Component& component = *components[i];
    const Component& fromOriginal = *originals[i];
    if (typeid(component) != typeid(fromOriginal)) return false;
  }
  const Transform& children = copy.transform();
  if (children.childCount() != original.transform().childCount()) return false;
  for (std::size_t i = 0; i < children.childCount(); ++i)
    if (!FitsAsCopyOf(children.GetChild(i)->gameObject(), original.transform().GetChild(i)->gameObject()))
      return false;
  return true;
}

}  // namespace

Scene::Spares* Scene::SparesOf(const GameObject& original) {
  for (Spares& spares : spares_)
    if (spares.original == &original) return &spares;
  return nullptr;
}

void Scene::KeepSpares(std::vector<GameObject*>& destroyedRoots) {
  std::erase_if(destroyedRoots, [this](const GameObject* root) {
    const GameObject* original = root->copiedFrom_.Get();
    return !original || original->scene_ != this || original->markedForDestroy_ ||
           !IsTemplateRoot(*original) || !FitsAsCopyOf(*root, *original);
  });
  if (destroyedRoots.empty()) return;
  auto subtree = objectLists_.Borrow();
  for (GameObject* root : destroyedRoots) CollectSubtree(*root, *subtree);
  for (GameObject* o : *subtree) {
    o->spare_ = true;
    o->ReleaseHandle();
    o->transform_->ReleaseHandle();
    for (const auto& c : o->components_) c->ReleaseHandle();
  }
  // Out of the scene's list without being freed; the kept copies own them from here.
  for (auto& o : objects_)
    if (o->spare_) static_cast<void>(o.release());
  for (GameObject* root : destroyedRoots) {
    const GameObject* original = root->copiedFrom_.Get();
    Spares* spares = SparesOf(*original);
    if (!spares) spares = &spares_.emplace_back(Spares{original, {}});
    subtree->clear();
    CollectSubtree(*root, *subtree);
    for (GameObject* o : *subtree) spares->objects.emplace_back(o);
  }
}

GameObject* Scene::ReuseSpare(const GameObject& original, ReferenceVisitor::Copies& copies,
                              std::vector<std::pair<GameObject*, bool>>& activeFlags) {
  Spares* spares = IsTemplateRoot(original) ? SparesOf(original) : nullptr;
  if (!spares || spares->objects.empty()) return nullptr;
  const std::size_t size = SubtreeSize(original);
  if (size > spares->objects.size()) return nullptr;
  const auto first = spares->objects.end() - static_cast<std::ptrdiff_t>(size);
  GameObject& root = **first;
  // A template that has changed its objects or components since cannot use its old copies.
  if (root.parentObject() || !FitsAsCopyOf(root, original)) {
    spares->objects.clear();
    return nullptr;
  }
  for (auto o = first; o != spares->objects.end(); ++o) objects_.push_back(std::move(*o));
  spares->objects.erase(first, spares->objects.end());
  RenewTree(original, root, copies, activeFlags);
  return &root;
}

void Scene::RenewTree(const GameObject& from, GameObject& to, ReferenceVisitor::Copies& copies,
                      std::vector<std::pair<GameObject*, bool>>& activeFlags) {
  to.TakeNewHandle();
  to.transform_->TakeNewHandle();
  to.spare_ = false;
  to.markedForDestroy_ = false;
  to.name = from.name;
  Transform& transform = *to.transform_;
  transform.stamp_ = Transform::NewStamp();
  transform.worldStale_ = true;
  transform.inverseStale_ = true;
  CopyObjectState(from, to, copies, activeFlags);
  for (std::size_t i = 0; i < to.components_.size(); ++i) {
    Component& component = *to.components_[i];
    component.BecomeCopyOf(*from.components_[i]);
    component.owner_ = &to;
    copies.emplace_back(from.components_[i].get(), &component);
    Register(component);
  }
  for (std::size_t i = 0; i < to.transform_->children_.size(); ++i)
    RenewTree(*from.transform_->children_[i], *to.transform_->children_[i], copies, activeFlags);
}

}  // namespace platform
