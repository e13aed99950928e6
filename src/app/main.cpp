// The `oilsite` executable: checks a scene, runs the game headless, or opens the window.
#include <cstdio>

#include "app/headless_run.h"
#include "app/options.h"

int main(int argc, char** argv) {
  int exitCode = 0;
  const auto options = app::ParseOptions(argc, argv, exitCode);
  if (!options) return exitCode;
  if (!options->headless) {
    std::puts("oilsite: the window is not built yet; running headless instead.");
  }
  return app::RunHeadless(*options);
}
