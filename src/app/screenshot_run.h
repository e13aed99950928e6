// `oilsite --screenshot FILE.png`: plays the game headless for a while, then draws it offscreen.
#pragma once

#include "app/options.h"

namespace app {

int RunScreenshot(const Options& options);

}  // namespace app
