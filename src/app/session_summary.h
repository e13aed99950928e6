// What a session came to, in the plain lines a headless run and a closed window print: frames and
// game time, the balance, where each worker stands and what it carries.
#pragma once

#include "app/game_session.h"

namespace app {

void PrintSummary(GameSession& session, int frames);

}  // namespace app
