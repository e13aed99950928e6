// A drill site: its zone's marker with the drill id the player hands to GameManager on entering
// it, and the look-up of a site's part in the lists the managers keep by drill id.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/field_flags.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

namespace game {

class DrillSpecification : public platform::Behaviour<DrillSpecification> {
 public:
  static constexpr std::string_view kTypeName = "DrillSpecification";

  std::int32_t unlockId = 0;

  template <class V>
  void Fields(V& v) {
    v("unlockId", unlockId, platform::FieldFlag::Required);
  }

  // The id must name the site's rig, drill camera and oil flow, or entering would start nothing.
  std::vector<std::string> LoadProblems() const override;
};

// The part of site `drillId` in a list kept by drill id (rigs, drill cameras, oil flows); absent
// when the id is outside the list or the part is gone.
inline platform::Ref<platform::GameObject> SitePart(
    const std::vector<platform::Ref<platform::GameObject>>& byDrillId, std::int32_t drillId) {
  if (drillId < 0 || static_cast<std::size_t>(drillId) >= byDrillId.size()) return {};
  return byDrillId[static_cast<std::size_t>(drillId)];
}

}  // namespace game
