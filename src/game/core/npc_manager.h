// The manager of the hired help: the two assistants the upgrade panel activates, and the walking
// speed and carry limit each assistant takes once, when it starts work.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

namespace game {

class NPC_Manager : public platform::Behaviour<NPC_Manager> {
 public:
  static constexpr std::string_view kTypeName = "NPC_Manager";
  static inline platform::Ref<NPC_Manager> instance;

  platform::Ref<platform::GameObject> assistant;
  platform::Ref<platform::GameObject> secondAssistant;
  float speed = 0.0f;
  std::int32_t increaseInventory = 0;  // the scene's figure for a bigger assistant stack; nothing reads it
  std::int32_t carryLimit = 0;

  template <class V>
  void Fields(V& v) {
    v("assistant", assistant);
    v("secondAssistant", secondAssistant);
    v("speed", speed);
    v("increaseInventory", increaseInventory);
    v("carryLimit", carryLimit);
  }

  void Awake() override { instance = this; }
};

}  // namespace game
