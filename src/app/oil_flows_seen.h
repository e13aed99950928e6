// The drills' oil flows as the sound and the effects see them: a flow that comes on is a drill
// finished. Each look tells the flows that came on since the one before; the first only takes
// stock, so a site that starts with a well already drilled tells nothing.
#pragma once

#include <cstddef>
#include <vector>

#include "game/core/game_manager.h"
#include "platform/core/game_object.h"

namespace app {

class OilFlowsSeen {
 public:
  // Calls `cameOn(flow)` for each flow that came on since the last look, unless `first`.
  template <class CameOn>
  void Look(bool first, CameOn&& cameOn) {
    const game::GameManager* manager = game::GameManager::instance.Get();
    if (!manager) return;
    on_.resize(manager->flowParticle.size(), false);
    for (std::size_t i = 0; i < manager->flowParticle.size(); ++i) {
      const platform::GameObject* flow = manager->flowParticle[i].Get();
      const bool on = flow && flow->activeInHierarchy();
      if (!first && on && !on_[i]) cameOn(*flow);
      on_[i] = on;
    }
  }

 private:
  std::vector<bool> on_;  // by drill id
};

}  // namespace app
