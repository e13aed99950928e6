// The keyboard-driven refiner, a manager that nothing else reads. Its refining comes with the
// refiner.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/ref.h"

namespace game {

class CanRefiner : public platform::Behaviour<CanRefiner> {
 public:
  static constexpr std::string_view kTypeName = "CanRefiner";
  static inline platform::Ref<CanRefiner> instance;

  void Awake() override { instance = this; }
};

}  // namespace game
