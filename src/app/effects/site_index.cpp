#include "app/effects/site_index.h"

#include <algorithm>
#include <array>

#include "game/core/tags.h"
#include "game/expansion/buy_zone.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene_query.h"

namespace app::effects {
namespace {

constexpr std::array<std::string_view, 6> kGuideTags{game::tags::kPickNormalCans,  game::tags::kRefiner,
                                                     game::tags::kPickCansRefiner, game::tags::kPetrolStation,
                                                     game::tags::kManager,         game::tags::kDrillArea};

// The entry of the tag table for `tag`, or nullptr when the guide points at no such place.
template <class Entries>
auto* EntryOf(Entries& entries, std::string_view tag) {
  const auto entry =
      std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.tag == tag; });
  return entry != entries.end() ? &*entry : nullptr;
}

}  // namespace

SiteIndex::SiteIndex() {
  for (const std::string_view tag : kGuideTags) tagged_.push_back({tag, {}, {}});
}

bool IsLive(const game::Specifications* zone) {
  return zone && zone->isActiveAndEnabled() && !zone->gameObject().isMarkedForDestroy();
}

void SiteIndex::AfterFrame(const platform::Scene& scene) {
  Refind(scene);
  SeeZones();
}

// A price that falls is a step paid; a zone that goes once its price is down is bought.
void SiteIndex::SeeZones() {
  paidSteps_.clear();
  bought_.clear();
  scratch_.clear();
  for (const platform::Ref<game::Specifications>& handle : zones_) {
    const game::Specifications* zone = handle.Get();
    if (!IsLive(zone)) continue;
    const glm::vec3 at = zone->transform().position();
    const auto known =
        std::find_if(seen_.begin(), seen_.end(), [&](const ZoneSeen& s) { return s.zone == handle; });
    if (known != seen_.end() && zone->price < known->price)
      paidSteps_.push_back({at, known->price - zone->price});
    scratch_.push_back({handle, zone->price, at});
  }
  for (const ZoneSeen& before : seen_) {
    const bool kept = std::any_of(scratch_.begin(), scratch_.end(),
                                  [&](const ZoneSeen& s) { return s.zone == before.zone; });
    if (!kept && before.price <= 0) bought_.push_back(before.at);
  }
  std::swap(seen_, scratch_);
}

void SiteIndex::Refind(const platform::Scene& scene) {
  if (!pacer_.Look()) return;
  if (pacer_.Changed(scene)) Find(scene);
  // What was found is all still live; only where it stands may have changed.
  for (Tagged& entry : tagged_) {
    entry.places.clear();
    for (const platform::Ref<platform::Collider>& collider : entry.colliders)
      entry.places.push_back(collider->transform().position());
  }
}

// The live zones, and the live colliders of objects bearing a guide's tag, in hierarchy order.
void SiteIndex::Find(const platform::Scene& scene) {
  zones_.clear();
  for (Tagged& entry : tagged_) entry.colliders.clear();
  // An object's components come one after another: its tag is looked up once, at the first.
  const platform::GameObject* object = nullptr;
  Tagged* entry = nullptr;
  platform::ForEachLiveComponent<platform::Component>(scene, [&](platform::Component& component) {
    if (auto* zone = platform::ComponentCast<game::Specifications>(&component)) zones_.emplace_back(*zone);
    if (&component.gameObject() != object) {
      object = &component.gameObject();
      entry = EntryOf(tagged_, object->tag);
    }
    if (!entry) return;
    if (auto* collider = platform::ComponentCast<platform::Collider>(&component))
      entry->colliders.emplace_back(*collider);
  });
}

const std::vector<glm::vec3>& SiteIndex::PlacesTagged(std::string_view tag) const {
  static const std::vector<glm::vec3> kNone;
  const Tagged* entry = EntryOf(tagged_, tag);
  return entry ? entry->places : kNone;
}

}  // namespace app::effects
