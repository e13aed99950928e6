#include "app/headless_run.h"

#include "app/game_session.h"
#include "app/session_summary.h"

namespace app {

int RunHeadless(const Options& options) {
  auto script = LoadInputScript(options.inputScript);
  if (!script) return 2;
  GameSession session(options);
  PrintSummary(session, session.RunScripted(options.seconds, *script, options.screenSize));
  return 0;
}

}  // namespace app
