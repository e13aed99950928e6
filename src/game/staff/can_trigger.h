// The manager desk's latch: whether walking into its zone opens the upgrade panel. The worker's
// zone handling clears it on the way in and sets it again on the way out, so standing at the desk,
// or closing the panel there, does not open it again.
#pragma once

#include <string_view>

#include "platform/core/component.h"

namespace game {

class CanTrigger : public platform::Behaviour<CanTrigger> {
 public:
  static constexpr std::string_view kTypeName = "CanTrigger";

  bool canTrigger = false;

  template <class V>
  void Fields(V& v) {
    v("canTrigger", canTrigger);
  }
};

}  // namespace game
