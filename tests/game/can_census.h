// Counting cans across a scene, for the tests that check that no can vanishes or is counted twice.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string_view>
#include <utility>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/scene/scene.h"

namespace game_testing {

namespace detail {

template <class Visit>
void ForEachBelow(const platform::GameObject& object, Visit& visit) {
  visit(object);
  for (std::size_t i = 0; i < object.transform().childCount(); ++i)
    ForEachBelow(object.transform().GetChild(i)->gameObject(), visit);
}

template <class Visit>
void ForEachObject(const platform::Scene& scene, Visit visit) {
  for (const platform::GameObject* root : scene.Roots()) ForEachBelow(*root, visit);
}

}  // namespace detail

// Live copies of a template (objects of that name not being destroyed) anywhere in the scene.
inline int CountLive(const platform::Scene& scene, std::string_view name) {
  int count = 0;
  detail::ForEachObject(scene, [&](const platform::GameObject& object) {
    if (object.name == name && !object.isMarkedForDestroy()) ++count;
  });
  return count;
}

// Every normal and refined can seen at any look, by handle: a can used up between two looks after
// it was first seen still counts as made.
struct CansSeen {
  using Key = std::pair<std::uint32_t, std::uint32_t>;

  void Look(const platform::Scene& scene) {
    detail::ForEachObject(scene, [this](const platform::GameObject& object) {
      const Key key{object.HandleIndex(), object.HandleGeneration()};
      if (object.name == "NormalCan") normals.insert(key);
      if (object.name == "RefinedCan") refined.insert(key);
    });
  }

  std::set<Key> normals;
  std::set<Key> refined;
};

}  // namespace game_testing
