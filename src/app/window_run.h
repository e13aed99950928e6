// Plays the game in a desktop window until the player closes it.
#pragma once

#include <optional>

#include "app/options.h"

namespace app {

// The exit code, or nullopt when no window or GL context could be made here (the reason is
// printed), so the caller can play without one.
std::optional<int> RunWindow(const Options& options);

}  // namespace app
