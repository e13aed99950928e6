// The refiner that carriers use: each normal can thrown at `throwPos` makes one refined can,
// which slides 4.5 units out along the world Z axis and then jumps onto an output slot, where
// carriers in its pick-up zone take it.
#pragma once

#include <string_view>

#include "game/fuel/refining_station.h"
#include "platform/core/field_flags.h"
#include "platform/core/math.h"

namespace game {

class RefinedCanGenerator : public RefiningStation<RefinedCanGenerator> {
 public:
  static constexpr std::string_view kTypeName = "RefinedCanGenerator";
  static constexpr float kSlideLength = 4.5f;

  platform::Ref<platform::Transform> throwPos;  // where carriers throw their normal cans

  template <class V>
  void Fields(V& v) {
    OutputFields(v);
    v("throwPos", throwPos, platform::FieldFlag::Required);
  }
  template <class V>
  static void Operations(V& v) {
    v("LoadRefinedCan", &RefinedCanGenerator::LoadRefinedCan);
  }

  // Out along the world Z axis from where the can was made, at the height of the output slots.
  static platform::Vec3 SlideTarget(const platform::Vec3& made) {
    return {made.x, kSlideHeight, made.z + kSlideLength};
  }
};

}  // namespace game
