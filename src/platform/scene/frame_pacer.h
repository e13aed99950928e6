// Turns the real time between display frames into whole game frames of one fixed length, so the
// game runs the same at any display rate: a fast display draws some frames without a game frame, a
// slow one runs several game frames before it draws. A stall (a dragged window, a debugger) runs
// at most `maxCatchUp` seconds of frames and forgets the rest, so the game never spirals behind.
#pragma once

namespace platform {

class FramePacer {
 public:
  explicit FramePacer(float frameSeconds = 1.0f / 60.0f, float maxCatchUp = 0.25f);

  float frameSeconds() const { return frameSeconds_; }

  // Adds the real seconds since the last call; returns how many game frames to run before drawing.
  int Advance(double realSeconds);

 private:
  float frameSeconds_;
  int maxFrames_;
  double owed_ = 0.0;
};

}  // namespace platform
