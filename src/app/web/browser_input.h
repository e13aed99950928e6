// The page's touches, mouse and keys, gathered between frames into one InputFrame each frame.
// Positions are canvas drawing-buffer pixels, origin top left, as the engine's screen space is.
#pragma once

#include "platform/input/input.h"
#include "platform/input/input_gatherer.h"

namespace app {

class BrowserInput {
 public:
  // Listens on the canvas (pointer) and the window (keys, focus) until destroyed.
  explicit BrowserInput(const char* canvasSelector);
  ~BrowserInput();
  BrowserInput(const BrowserInput&) = delete;
  BrowserInput& operator=(const BrowserInput&) = delete;

  // This frame's input, read as an input script reads (see input_gatherer.h): a release is up in
  // the next frame, and a tap that began and ended since the last frame shows as held once.
  platform::InputFrame TakeFrame(platform::Vec2 screenSize);

  // Forgets everything held: the page lost focus or was hidden, and no release will come.
  void ReleaseAll();

  // Called from the page's event callbacks; positions in CSS pixels of the canvas.
  void OnTouch(int id, platform::Vec2 cssPosition, bool ended);
  void OnMouse(bool held, platform::Vec2 cssPosition);
  void OnMouseMove(platform::Vec2 cssPosition);
  // False when the key is not one of the game's, so the page keeps its own shortcuts.
  bool OnKey(const char* code, bool down, bool repeat);

 private:
  platform::Vec2 ToPixels(platform::Vec2 cssPosition) const;

  const char* canvas_;
  platform::InputGatherer gatherer_;
};

}  // namespace app
