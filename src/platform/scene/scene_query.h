// Finding components across a scene in hierarchy order (roots in creation order, each followed by
// its children depth first), which is also the order in which UI draws and is hit. The walk skips
// inactive subtrees, so its cost is that of the live part of the scene.
#pragma once

#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/scene/scene.h"

namespace platform {

namespace detail {

template <class T>
void CollectLive(const GameObject& object, std::vector<T*>& found) {
  if (!object.activeSelf() || object.isMarkedForDestroy()) return;
  for (const auto& component : object.components()) {
    if (auto* typed = ComponentCast<T>(component.get()); typed && typed->isActiveAndEnabled()) {
      found.push_back(typed);
    }
  }
  const Transform& transform = object.transform();
  for (std::size_t i = 0; i < transform.childCount(); ++i)
    CollectLive(transform.GetChild(i)->gameObject(), found);
}

}  // namespace detail

// Every live component of type T (on an active object, enabled, not being destroyed).
template <class T>
std::vector<T*> FindLiveComponents(const Scene& scene) {
  std::vector<T*> found;
  for (const GameObject* root : scene.Roots()) detail::CollectLive(*root, found);
  return found;
}

}  // namespace platform
