#include "platform/scene/scene_hash.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/physics/rigidbody.h"
#include "platform/services/settings.h"
#include "platform/ui/joystick.h"

namespace platform {
namespace {

// Frames land on a multiple of the interval up to the rounding of summed frame lengths.
constexpr double kTimeSlack = 1e-9;

void CollectObjects(const GameObject& object, std::vector<const GameObject*>& walk) {
  walk.push_back(&object);
  const Transform& transform = object.transform();
  for (std::size_t i = 0; i < transform.childCount(); ++i)
    CollectObjects(transform.GetChild(i)->gameObject(), walk);
}

StateHasher::Ordinals OrdinalsOf(const std::vector<const GameObject*>& walk) {
  StateHasher::Ordinals ordinals;
  std::uint64_t next = 1;  // 0 is StateHasher::kNone
  for (const GameObject* object : walk) {
    ordinals.emplace(object, next++);
    ordinals.emplace(&object->transform(), next++);
    for (const auto& component : object->components()) ordinals.emplace(component.get(), next++);
  }
  return ordinals;
}

// What engine components keep between frames outside their declared fields.
void HashRunState(Component& component, StateHasher& hasher) {
  if (const auto* body = ComponentCast<Rigidbody>(&component)) hasher.Add(body->velocity);
  if (const auto* stick = ComponentCast<Joystick>(&component)) {
    hasher.Add(stick->IsDragging());
    hasher.Add(stick->basePosition());
    hasher.Add(stick->knobPosition());
    hasher.Add(stick->Direction());
  }
}

void HashObject(const GameObject& object, StateHasher& hasher) {
  const Transform& transform = object.transform();
  hasher.Add(std::string_view(object.name));
  hasher.Add(std::string_view(object.tag));
  hasher.Add(object.activeSelf());
  hasher.Add(transform.position());
  hasher.Add(transform.rotation());
  hasher.Add(transform.localScale());
  hasher.Add(transform.childCount());
  hasher.Add(object.components().size());
  for (const auto& component : object.components()) {
    hasher.Add(component->TypeName());
    hasher.Add(component->enabled());
    component->HashFields(hasher);
    HashRunState(*component, hasher);
  }
}

}  // namespace

std::uint64_t HashScene(const Scene& scene, const std::function<void(StateHasher&)>& more) {
  std::vector<const GameObject*> walk;
  for (const GameObject* root : scene.Roots()) CollectObjects(*root, walk);
  const StateHasher::Ordinals ordinals = OrdinalsOf(walk);
  StateHasher hasher(ordinals);
  hasher.Add(scene.time().time);
  hasher.Add(scene.time().frameCount);
  if (const Settings* settings = scene.persistentSettings()) {
    const Settings::Values& values = settings->AllValues();
    hasher.Add(static_cast<std::size_t>(std::count_if(
        values.begin(), values.end(), [](const auto& entry) { return !IsPresentationKey(entry.first); })));
    for (const auto& [key, value] : values) {
      if (IsPresentationKey(key)) continue;
      hasher.Add(std::string_view(key));
      hasher.Add(value);
    }
  }
  for (const GameObject* object : walk) HashObject(*object, hasher);
  if (more) more(hasher);
  return hasher.value();
}

std::string HashLine(double time, std::uint64_t hash) {
  char line[64];
  std::snprintf(line, sizeof line, "hash %.3f %016" PRIx64, time, hash);
  return line;
}

bool HashSchedule::Due(double time) {
  if (every_ <= 0.0 || time + kTimeSlack < next_) return false;
  while (next_ <= time + kTimeSlack) next_ += every_;
  return true;
}

}  // namespace platform
