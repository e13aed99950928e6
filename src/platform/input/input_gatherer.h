// Folds the pointer, finger and key events that arrive between two game frames into one
// InputFrame per frame, the way an input script reads: a button or finger let go after a frame
// has seen it is up in the next frame, and one that went down and up between two frames still
// counts as held for exactly one frame, so a quick tap is never lost. Positions are screen
// pixels, origin top left.
#pragma once

#include <map>
#include <optional>
#include <vector>

#include "platform/input/input.h"

namespace platform {

class InputGatherer {
 public:
  void OnTouch(int id, Vec2 position, bool ended);
  void OnMouse(bool down, Vec2 position);
  void OnMouseMove(Vec2 position);
  // A key held by the system's auto-repeat goes down only once.
  void OnKey(Key key, bool down, bool repeat);
  // Forgets everything held: the page or window lost focus, and no release will come.
  void ReleaseAll();

  InputFrame TakeFrame(Vec2 screenSize);

 private:
  struct Contact {
    Vec2 position{0.0f};
    bool seen = false;   // a frame has shown it held
    bool ended = false;  // let go before any frame saw it
  };
  // Lets go of a contact: at once if a frame has seen it, after the next frame if none has.
  template <class Erase>
  static void End(Contact& contact, Erase&& erase);

  std::map<int, Contact> touches_;
  std::optional<Contact> mouse_;
  Vec2 mousePosition_{0.0f};
  std::vector<Key> keysDown_;
  std::vector<Key> keysHeld_;
};

}  // namespace platform
