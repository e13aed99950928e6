// The input part owns one frame of player input and the timed input scripts that headless runs and
// tests play.
//
// What the player did in one frame: keys, the pointer and touches. The window, the browser
// page or an input script fills an InputFrame; the host hands it to the scene at frame step 2.
#pragma once

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "platform/core/enum_names.h"
#include "platform/core/math.h"

namespace platform {

enum class Key { Q, A, W, S, D, E, Up, Down, Left, Right, Space, Escape };
// As input scripts name them.
constexpr std::array<EnumName<Key>, 12> EnumNames(Key) {
  return {{{"Q", Key::Q},
           {"A", Key::A},
           {"W", Key::W},
           {"S", Key::S},
           {"D", Key::D},
           {"E", Key::E},
           {"Up", Key::Up},
           {"Down", Key::Down},
           {"Left", Key::Left},
           {"Right", Key::Right},
           {"Space", Key::Space},
           {"Escape", Key::Escape}}};
}

struct Touch {
  int id = 0;
  Vec2 position{0.0f};  // screen pixels, origin top left
};

struct InputFrame {
  std::vector<Key> keysDown;  // went down since the last frame
  std::vector<Key> keysHeld;  // held now (includes the ones that just went down)
  bool pointerHeld = false;
  Vec2 pointerPosition{0.0f};
  std::vector<Touch> touches;
  // An analog stick (gamepad, or an input script): when set, the on-screen joystick reports it.
  std::optional<Vec2> stick;
  Vec2 screenSize{1280.0f, 720.0f};
};

class Input {
 public:
  void SetFrame(InputFrame frame) { frame_ = std::move(frame); }
  const InputFrame& frame() const { return frame_; }

  bool GetKeyDown(Key key) const { return Has(frame_.keysDown, key); }
  bool GetKey(Key key) const { return Has(frame_.keysHeld, key); }
  bool pointerHeld() const { return frame_.pointerHeld; }
  // Holding the screen: the primary button or any finger. A page reports fingers as touches only.
  bool pointerOrTouchHeld() const { return frame_.pointerHeld || !frame_.touches.empty(); }
  Vec2 pointerPosition() const { return frame_.pointerPosition; }

 private:
  static bool Has(const std::vector<Key>& keys, Key key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
  }
  InputFrame frame_;
};

}  // namespace platform
