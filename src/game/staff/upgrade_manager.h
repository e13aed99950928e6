// Sits on the upgrade panel. The panel's buttons are the cash manager's operations, and what they
// sell lives with the assistants' manager; this one does no work of its own.
#pragma once

#include <string_view>

#include "platform/core/component.h"

namespace game {

class UpgradeManager : public platform::Behaviour<UpgradeManager> {
 public:
  static constexpr std::string_view kTypeName = "UpgradeManager";
};

}  // namespace game
