// Fingers and the mouse as contacts that begin, move and end, for the UI readers of the input
// (buttons, joystick). Touches are contacts by their ids; without touches a held mouse button is
// contact kMouseContact.
#pragma once

#include <optional>
#include <vector>

#include "platform/core/math.h"
#include "platform/input/input.h"

namespace platform {

inline constexpr int kMouseContact = -1;

struct PointerContact {
  int id = kMouseContact;
  Vec2 position{0.0f};  // screen pixels, origin top left
};

std::vector<PointerContact> ContactsOf(const InputFrame& frame);

// Tells each reader what changed since the frame it last read.
class ContactTracker {
 public:
  struct Changes {
    std::vector<PointerContact> began;
    std::vector<PointerContact> ended;  // at the last position seen
  };

  // Takes the contacts of `now` as already down: a finger that was down when a reader came alive
  // (a panel opening under the thumb) did not press that reader.
  void Reset(const InputFrame& now);
  Changes Update(const InputFrame& frame);

  std::optional<Vec2> PositionOf(int id) const;

 private:
  std::vector<PointerContact> current_;
};

}  // namespace platform
