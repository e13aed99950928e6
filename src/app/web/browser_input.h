// The page's touches, mouse and keys, gathered between frames into one InputFrame each frame.
// Positions are canvas drawing-buffer pixels, origin top left, as the engine's screen space is.
#pragma once

#include <map>
#include <optional>
#include <vector>

#include "platform/input/input.h"

namespace app {

class BrowserInput {
 public:
  // Listens on the canvas (pointer) and the window (keys, focus) until destroyed.
  explicit BrowserInput(const char* canvasSelector);
  ~BrowserInput();
  BrowserInput(const BrowserInput&) = delete;
  BrowserInput& operator=(const BrowserInput&) = delete;

  // This frame's input. A tap that began and ended since the last frame still shows as held for
  // this one frame, so a quick thumb on a button is never lost.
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
  struct Contact {
    platform::Vec2 position{0.0f};
    bool ended = false;
  };

  platform::Vec2 ToPixels(platform::Vec2 cssPosition) const;

  const char* canvas_;
  std::map<int, Contact> touches_;
  std::optional<Contact> mouse_;
  platform::Vec2 mousePosition_{0.0f};
  std::vector<platform::Key> keysDown_;
  std::vector<platform::Key> keysHeld_;
};

}  // namespace app
