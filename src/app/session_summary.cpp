#include "app/session_summary.h"

#include <iostream>

#include <fmt/format.h>

#include "game/core/ui_manager.h"
#include "game/player/player_controller.h"
#include "game/progress/site_progress.h"
#include "platform/scene/scene_query.h"

namespace app {

void PrintSummary(GameSession& session, int frames) {
  platform::Scene& scene = session.scene();
  std::cout << fmt::format("ran {} frames ({:.2f} s of game time)\n", frames, scene.time().time);
  if (const game::UiManager* ui = game::UiManager::instance.Get())
    std::cout << fmt::format("balance: {}\n", ui->cashAmount);
  for (game::PlayerController* player : platform::FindLiveComponents<game::PlayerController>(scene)) {
    const platform::Vec3 p = player->transform().position();
    std::cout << fmt::format("worker: at ({:.2f}, {:.2f}, {:.2f}), carrying {} of {}\n", p.x, p.y, p.z,
                             player->currentCarrying, player->carryLimit);
  }
  if (const game::SiteProgress* progress = game::SiteProgress::instance.Get()) {
    const game::ProgressCounts counts = progress->Counts();
    std::cout << fmt::format("progress: {} zones open, {} hired, {} upgrades, {} drilled\n", counts.zonesOpen,
                             counts.hired, counts.upgrades, counts.drilled);
  }
  std::cout << fmt::format("objects: {}\n", scene.objectCount());
}

}  // namespace app
