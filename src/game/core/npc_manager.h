// The manager that hired assistants read their walking speed and carry limit from. Its fields
// come with the assistants and the upgrade panel.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/ref.h"

namespace game {

class NPC_Manager : public platform::Behaviour<NPC_Manager> {
 public:
  static constexpr std::string_view kTypeName = "NPC_Manager";
  static inline platform::Ref<NPC_Manager> instance;

  void Awake() override { instance = this; }
};

}  // namespace game
