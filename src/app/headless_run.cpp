#include "app/headless_run.h"

#include "app/game_session.h"
#include "app/session_summary.h"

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
