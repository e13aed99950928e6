// Finding a manager in a scene that has not begun, for load checks: the one that will register at
// creation, which is the last one on an active object, as each overwrites the instance. Its fields
// are set and its references resolved, but nothing of it has run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "platform/scene/scene.h"

namespace game {

namespace detail {

template <class Manager>
void FindLastManager(const platform::GameObject& object, const Manager*& found) {
  if (!object.activeSelf()) return;
  if (const Manager* manager = object.GetComponent<Manager>()) found = manager;
  const platform::Transform& transform = object.transform();
  for (std::size_t i = 0; i < transform.childCount(); ++i)
    FindLastManager(transform.GetChild(i)->gameObject(), found);
}

}  // namespace detail

template <class Manager>
const Manager* SceneManagerOf(const platform::Scene& scene) {
  const Manager* found = nullptr;
  for (const platform::GameObject* root : scene.Roots()) detail::FindLastManager(*root, found);
  return found;
}

// A fault when `id` names no entry of the list `field` of the scene's `Manager`, or the scene has
// no such manager; nothing when it names one.
template <class Manager, class Entry>
void CheckIdInList(const platform::Scene& scene, const char* idName, std::int32_t id, const char* field,
                   std::vector<platform::Ref<Entry>> Manager::*list, std::vector<std::string>& problems) {
  const Manager* manager = SceneManagerOf<Manager>(scene);
  if (!manager) {
    problems.push_back(fmt::format("{} {} names an entry of {}.{}, and the scene has no {}", idName, id,
                                   Manager::kTypeName, field, Manager::kTypeName));
    return;
  }
  const std::size_t entries = (manager->*list).size();
  if (id < 0 || static_cast<std::size_t>(id) >= entries)
    problems.push_back(fmt::format("{} {} names no entry of {}.{}, which holds {}", idName, id,
                                   Manager::kTypeName, field, entries));
}

}  // namespace game
