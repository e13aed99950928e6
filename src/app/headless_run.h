// Runs the game without a window for a span of game time and prints what happened.
#pragma once

#include "app/options.h"

namespace app {

int RunHeadless(const Options& options);

}  // namespace app
