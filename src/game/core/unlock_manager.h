// The manager that holds what buying and drilling open: the objects buy zones unlock, indexed by
// their zones' currentId, and the drill rigs with the site markers a finished drill swaps.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

namespace game {

class UnlockManager : public platform::Behaviour<UnlockManager> {
 public:
  static constexpr std::string_view kTypeName = "UnlockManager";
  static inline platform::Ref<UnlockManager> instance;

  std::vector<platform::Ref<platform::GameObject>> unlockObjects;
  std::vector<platform::Ref<platform::GameObject>> drillComponents;  // by drill id
  platform::Ref<platform::GameObject> dottedAreas;
  platform::Ref<platform::GameObject> drillAreas;
  std::int32_t currentObjectToUnlock = 0;

  template <class V>
  void Fields(V& v) {
    v("unlockObjects", unlockObjects);
    v("drillComponents", drillComponents);
    v("dottedAreas", dottedAreas);
    v("drillAreas", drillAreas);
    v("currentObjectToUnlock", currentObjectToUnlock);
  }

  void Awake() override { instance = this; }
};

}  // namespace game
