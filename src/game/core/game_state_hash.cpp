#include "game/core/game_state_hash.h"

#include "game/core/ui_manager.h"
#include "platform/scene/scene_hash.h"

namespace game {

std::uint64_t GameStateHash(const platform::Scene& scene) {
  return platform::HashScene(scene, [](platform::StateHasher& hasher) {
    const UiManager* ui = UiManager::instance.Get();
    hasher.Add(ui != nullptr);
    if (ui) hasher.Add(ui->cashAmount);
  });
}

}  // namespace game
