// Marks a drill site's zone with the drill id the player hands to GameManager on entering it.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/component.h"
#include "platform/field_flags.h"

namespace game {

class DrillSpecification : public platform::Behaviour<DrillSpecification> {
 public:
  static constexpr std::string_view kTypeName = "DrillSpecification";

  std::int32_t unlockId = 0;

  template <class V>
  void Fields(V& v) {
    v("unlockId", unlockId, platform::FieldFlag::Required);
  }
};

}  // namespace game
