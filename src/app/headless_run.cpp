#include "app/headless_run.h"

#include <iostream>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "app/game_session.h"
#include "app/sound/game_audio.h"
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

int WriteSound(const GameAudio& audio, const std::string& path) {
  if (!audio.WriteRecording(path)) {
    std::cerr << fmt::format("oilsite: cannot write the sound to {}\n", path);
    return 1;
  }
  const double seconds = static_cast<double>(audio.recorded().size()) / audio.mixer().sampleRate();
  std::cout << fmt::format("sound: wrote {} ({:.2f} s, {} sounds started)\n", path, seconds,
                           audio.played().size());
  return 0;
}

}  // namespace

int RunHeadless(const Options& options) {
  auto script = LoadInputScript(options.inputScript);
  if (!script) return 2;
  GameSession session(options);
  if (!options.audioOut.empty()) {
    session.UseAudio(std::make_unique<GameAudio>(kFrameSeconds));
    session.audio()->Record();
  }
  PrintSummary(session, session.RunScripted(options.seconds, *script, options.screenSize));
  if (!options.audioOut.empty()) return WriteSound(*session.audio(), options.audioOut);
  return 0;
}

}  // namespace app
