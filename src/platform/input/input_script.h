// Scripted input for the headless host: a text file of timed lines, each changing what is held
// from that moment on (or pressing a key once):
//
//   # seconds  command
//   0.0  stick 1 0          analog stick (horizontal, vertical), held until changed
//   2.5  stick 0 0
//   3.0  key Q              Q goes down once, in the first frame at or after 3.0 s
//   4.0  hold A             A held from now on ("release A" lets it go)
//   5.0  pointer 640 360    pointer pressed at this screen position
//   6.0  pointer up
//   7.0  touch 640 360      a finger put down (or slid) here, as a page reports it: a touch, no pointer
//   8.0  touch up
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/input.h"

namespace platform {

class InputScript {
 public:
  // As large as a scene file may be: hours of input, and never the whole of a device or a huge file.
  static constexpr std::size_t kMaxFileBytes = std::size_t{8} << 20;
  static constexpr std::string_view kFileKind = "input script";

  struct Error {
    int line;
    std::string message;
  };

  // Parses a whole script; faults are collected, each with its line number.
  static InputScript Parse(std::string_view text, std::vector<Error>& errors);

  // The input of the frame that ends at game time `now` (frames must be asked for in order).
  InputFrame FrameAt(double now);

 private:
  struct Event {
    double time;
    enum class Kind { Stick, Key, Hold, Release, Pointer, PointerUp, Touch, TouchUp } kind;
    Vec2 value{0.0f};
    Key key = Key::Q;
  };
  std::vector<Event> events_;
  std::size_t next_ = 0;
  InputFrame held_;
};

}  // namespace platform
