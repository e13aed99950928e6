// The owed time is kept in seconds between calls, so frame lengths that do not divide the
// display's interval still average out exactly.
#include "platform/scene/frame_pacer.h"

#include <algorithm>
#include <cmath>

namespace platform {

FramePacer::FramePacer(float frameSeconds, float maxCatchUp)
    : frameSeconds_(std::max(frameSeconds, 1e-4f)),
      maxFrames_(std::max(1, static_cast<int>(std::floor(maxCatchUp / frameSeconds_ + 1e-4f)))) {}

int FramePacer::Advance(double realSeconds) {
  // A clock that stepped back or broke owes nothing.
  if (!(realSeconds > 0.0)) return 0;
  // Bounded, so an absurd reading cannot overflow the frame count; the cap drops it anyway.
  owed_ += std::min(realSeconds, 3600.0);
  // A little slack, so a display exactly at the game's rate never loses a frame to rounding.
  const double slack = frameSeconds_ * 1e-3;
  const int frames = static_cast<int>(std::floor((owed_ + slack) / frameSeconds_));
  if (frames > maxFrames_) {
    owed_ = 0.0;
    return maxFrames_;
  }
  owed_ = std::max(0.0, owed_ - frames * static_cast<double>(frameSeconds_));
  return frames;
}

}  // namespace platform
