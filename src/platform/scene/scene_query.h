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

template <class T, class F>
void VisitLive(const GameObject& object, F& visit) {
  if (!object.activeSelf() || object.isMarkedForDestroy()) return;
  for (const auto& component : object.components()) {
    if (auto* typed = ComponentCast<T>(component.get()); typed && typed->isActiveAndEnabled()) visit(*typed);
  }
  const Transform& transform = object.transform();
  for (std::size_t i = 0; i < transform.childCount(); ++i)
    VisitLive<T>(transform.GetChild(i)->gameObject(), visit);
}

}  // namespace detail

// Calls `visit` with every live component of type T (on an active object, enabled, not being
// destroyed), without gathering them.
template <class T, class F>
void ForEachLiveComponent(const Scene& scene, F&& visit) {
  scene.ForEachRoot([&](const GameObject& root) { detail::VisitLive<T>(root, visit); });
}

// Every live component of type T, gathered.
template <class T>
std::vector<T*> FindLiveComponents(const Scene& scene) {
  std::vector<T*> found;
  ForEachLiveComponent<T>(scene, [&found](T& component) { found.push_back(&component); });
  return found;
}

}  // namespace platform
