// The keyboard-driven refiner: each press of Q makes a refined can that slides to a fixed point of
// the site and then jumps onto this refiner's next output slot. Carriers never take from it.
// It registers itself as the scene's one instance.
#pragma once

#include <string_view>

#include "game/fuel/refining_station.h"
#include "platform/core/math.h"
#include "platform/input/input.h"

namespace game {

class CanRefiner : public RefiningStation<CanRefiner> {
 public:
  static constexpr std::string_view kTypeName = "CanRefiner";
  static constexpr platform::Vec3 kSlideTarget{-8.8f, kSlideHeight, -19.875f};
  static inline platform::Ref<CanRefiner> instance;

  template <class V>
  void Fields(V& v) {
    OutputFields(v);
  }
  template <class V>
  static void Operations(V& v) {
    v("LoadRefinedCan", &CanRefiner::LoadRefinedCan);
  }

  void Awake() override { instance = this; }
  void Update() override {
    if (input().GetKeyDown(platform::Key::Q)) LoadRefinedCan();
  }

  static platform::Vec3 SlideTarget(const platform::Vec3&) { return kSlideTarget; }
};

}  // namespace game
