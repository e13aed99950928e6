// The floating on-screen joystick: a press anywhere that no button or panel takes puts the stick's
// base under the finger, and dragging away from it deflects the stick, fully at `radius`. On a
// desktop the arrow keys and WASD, and an analog stick when the input has one, drive the same
// values. Read at frame step 2, so every frame step sees this frame's values.
#pragma once

#include <optional>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/input/input.h"
#include "platform/ui/pointer_contacts.h"

namespace platform {

class Joystick : public Behaviour<Joystick> {
 public:
  static constexpr std::string_view kTypeName = "Joystick";

  // Drag for a full deflection, in the units of the canvas above the joystick (pixels without one).
  float radius = 110.0f;
  // Deflections up to this part of a full one report nothing; beyond it the values rise from 0
  // again, so the smallest deflection that moves is a gentle one.
  float deadZone = 0.08f;
  // What the stick walks: while that object is hidden there is nothing to steer, and the stick is
  // not drawn under the finger. None: drawn whenever it is held.
  Ref<GameObject> steers;

  template <class V>
  void Fields(V& v) {
    v("radius", radius);
    v("deadZone", deadZone);
    v("steers", steers);
  }

  // x to the right, y up the screen (away from the player); length at most 1.
  Vec2 Direction() const { return direction_; }
  float Horizontal() const { return direction_.x; }
  float Vertical() const { return direction_.y; }

  // For drawing: whether a finger holds the stick, where it pressed and where the knob is (kept
  // within the radius), in screen pixels.
  bool IsDragging() const { return contact_.has_value(); }
  bool IsShown() const;
  Vec2 basePosition() const { return base_; }
  Vec2 knobPosition() const { return knob_; }
  float RadiusInPixels(Vec2 screenSize) const;

  void OnEnable() override;
  void OnDisable() override;
  void ReadInput() override;

 private:
  void Release();
  Vec2 Drag(Vec2 screenSize);
  Vec2 WithDeadZone(Vec2 deflection) const;

  ContactTracker tracker_;
  std::optional<int> contact_;
  Vec2 base_{0.0f};
  Vec2 knob_{0.0f};
  Vec2 direction_{0.0f};
};

// Arrow keys and WASD held this frame as a direction of length 0 or 1.
Vec2 KeyboardDirection(const Input& input);

}  // namespace platform
