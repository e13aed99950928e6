#include "app/headless_run.h"

#include <iostream>

#include <fmt/format.h>

#include "app/game_session.h"
#include "game/core/ui_manager.h"
#include "game/player/player_controller.h"
#include "platform/scene/scene_query.h"

namespace app {
namespace {

void PrintSummary(GameSession& session, int frames) {
  platform::Scene& scene = session.scene();
  std::cout << fmt::format("ran {} frames ({:.2f} s of game time) without a window\n", frames,
                           scene.time().time);
  if (const game::UiManager* ui = game::UiManager::instance.Get())
    std::cout << fmt::format("balance: {}\n", ui->cashAmount);
  for (game::PlayerController* player : platform::FindLiveComponents<game::PlayerController>(scene)) {
    const platform::Vec3 p = player->transform().position();
    std::cout << fmt::format("worker: at ({:.2f}, {:.2f}, {:.2f}), carrying {} of {}\n", p.x, p.y, p.z,
                             player->currentCarrying, player->carryLimit);
  }
  std::cout << fmt::format("objects: {}\n", scene.objectCount());
}

// Every frame of the recording, whatever --seconds says.
int RunReplay(const Options& options) {
  auto recording = LoadRecording(options.replay);
  if (!recording) return 2;
  GameSession session(options, AdWatcher::Nobody, &recording->settings());
  while (!recording->finished()) session.RunFrame(recording->Next());
  PrintSummary(session, recording->frameCount());
  return session.Finish() ? 0 : 1;
}

}  // namespace

int RunHeadless(const Options& options) {
  if (!options.replay.empty()) return RunReplay(options);
  auto script = LoadInputScript(options.inputScript);
  if (!script) return 2;
  GameSession session(options);
  PrintSummary(session, session.RunScripted(options.seconds, *script, options.screenSize));
  return session.Finish() ? 0 : 1;
}

}  // namespace app
