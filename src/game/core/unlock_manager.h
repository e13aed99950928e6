// The manager that holds the objects buy zones and drill sites unlock. Its unlock lists come
// with the buy zones and the drill sites.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/ref.h"

namespace game {

class UnlockManager : public platform::Behaviour<UnlockManager> {
 public:
  static constexpr std::string_view kTypeName = "UnlockManager";
  static inline platform::Ref<UnlockManager> instance;

  void Awake() override { instance = this; }
};

}  // namespace game
