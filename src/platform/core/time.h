// Game time as the host keeps it; components read it, only the host writes it.
#pragma once

#include <cstdint>

namespace platform {

struct Time {
  double time = 0.0;             // seconds of game time since the scene began
  float deltaTime = 0.0f;        // length of the current frame
  float fixedDeltaTime = 0.02f;  // length of a physics step
  std::uint64_t frameCount = 0;  // frames begun so far
};

}  // namespace platform
