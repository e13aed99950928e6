#include "app/headless_run.h"

#include <iostream>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "app/game_session.h"
#include "app/session_summary.h"
#include "app/sound/game_audio.h"

namespace app {
namespace {

// Every frame of the recording, whatever --seconds says.
int RunReplay(const Options& options) {
  auto recording = LoadRecording(options.replay);
  if (!recording) return 2;
  GameSession session(options, AdWatcher::Nobody, &recording->settings());
  while (!recording->finished()) session.RunFrame(recording->Next());
  PrintSummary(session, recording->frameCount());
  return session.Finish() ? 0 : 1;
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
  if (!options.replay.empty()) return RunReplay(options);
  auto script = LoadInputScript(options.inputScript);
  if (!script) return 2;
  GameSession session(options);
  if (!options.audioOut.empty()) {
    session.UseAudio(std::make_unique<GameAudio>(kFrameSeconds));
    session.audio()->Record();
  }
  PrintSummary(session, session.RunScripted(options.seconds, *script, options.screenSize));
  if (!session.Finish()) return 1;
  if (!options.audioOut.empty()) return WriteSound(*session.audio(), options.audioOut);
  return 0;
}

}  // namespace app
