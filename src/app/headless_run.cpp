#include "app/headless_run.h"

#include <iostream>

#include <fmt/format.h>

#include "app/game_session.h"

namespace app {

int RunHeadless(const Options& options) {
  auto script = LoadInputScript(options.inputScript);
  if (!script) return 2;
  GameSession session(options);
  const int frames = session.RunScripted(options.seconds, *script, kOffscreenSize);
  std::cout << fmt::format("ran {} frames ({:.2f} s of game time)\n", frames, session.scene().time().time);
  std::cout << fmt::format("objects: {}\n", session.scene().objectCount());
  return 0;
}

}  // namespace app
