#include "platform/input/input_gatherer.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace platform {

template <class Erase>
void InputGatherer::End(Contact& contact, Erase&& erase) {
  if (contact.seen) {
    erase();
  } else {
    contact.ended = true;
  }
}

void InputGatherer::OnTouch(int id, Vec2 position, bool ended) {
  const auto found = touches_.find(id);
  if (!ended) {
    Contact& contact = found == touches_.end() ? touches_[id] : found->second;
    contact.position = position;
  } else if (found != touches_.end()) {
    found->second.position = position;
    End(found->second, [&] { touches_.erase(found); });
  }
}

void InputGatherer::OnMouse(bool down, Vec2 position) {
  mousePosition_ = position;
  if (down) {
    mouse_ = Contact{position};
  } else if (mouse_) {
    End(*mouse_, [&] { mouse_.reset(); });
  }
}

void InputGatherer::OnMouseMove(Vec2 position) {
  mousePosition_ = position;
  if (mouse_ && !mouse_->ended) mouse_->position = position;
}

void InputGatherer::OnKey(Key key, bool down, bool repeat) {
  const auto held = std::find(keysHeld_.begin(), keysHeld_.end(), key);
  if (!down) {
    if (held != keysHeld_.end()) keysHeld_.erase(held);
  } else if (!repeat && held == keysHeld_.end()) {
    keysHeld_.push_back(key);
    keysDown_.push_back(key);
  }
}

void InputGatherer::ReleaseAll() {
  touches_.clear();
  mouse_.reset();
  keysHeld_.clear();
  keysDown_.clear();
}

InputFrame InputGatherer::TakeFrame(Vec2 screenSize) {
  InputFrame frame;
  frame.screenSize = screenSize;
  frame.keysDown = std::exchange(keysDown_, {});
  frame.keysHeld = keysHeld_;
  // A key pressed and let go between two frames still counts as held in the frame that sees it go down.
  for (const Key key : frame.keysDown)
    if (std::find(keysHeld_.begin(), keysHeld_.end(), key) == keysHeld_.end()) frame.keysHeld.push_back(key);
  for (auto it = touches_.begin(); it != touches_.end();) {
    frame.touches.push_back({it->first, it->second.position});
    it->second.seen = true;
    it = it->second.ended ? touches_.erase(it) : std::next(it);
  }
  frame.pointerHeld = mouse_.has_value();
  frame.pointerPosition = mouse_ ? mouse_->position : mousePosition_;
  if (mouse_) mouse_->seen = true;
  if (mouse_ && mouse_->ended) mouse_.reset();
  return frame;
}

}  // namespace platform
