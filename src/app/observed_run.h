// A headless run that is watched: the autoplayer (or an input script) plays, an observer keeps what
// happened, and the run ends by printing it and, with --report, writing the report page.
#pragma once

#include "app/options.h"

namespace app {

int RunObserved(const Options& options);

}  // namespace app
