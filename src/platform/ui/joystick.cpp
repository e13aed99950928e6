// Joystick values from a drag, the keys or an analog stick.
#include "platform/ui/joystick.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_element.h"

namespace platform {
namespace {

// Also keeps a broken analog reading (NaN, infinity) from reaching the game.
Vec2 ClampLength(Vec2 v) {
  const float length = glm::length(v);
  if (!std::isfinite(length)) return Vec2(0.0f);
  return length > 1.0f ? v / length : v;
}

float KeyAxis(const Input& input, Key positive, Key positiveAlt, Key negative, Key negativeAlt) {
  const bool plus = input.GetKey(positive) || input.GetKey(positiveAlt);
  const bool minus = input.GetKey(negative) || input.GetKey(negativeAlt);
  return static_cast<float>(plus) - static_cast<float>(minus);
}

}  // namespace

Vec2 KeyboardDirection(const Input& input) {
  const Vec2 keys(KeyAxis(input, Key::D, Key::Right, Key::A, Key::Left),
                  KeyAxis(input, Key::W, Key::Up, Key::S, Key::Down));
  return keys == Vec2(0.0f) ? keys : glm::normalize(keys);
}

bool Joystick::IsShown() const {
  const GameObject* walked = steers.Get();
  return !walked || walked->activeInHierarchy();
}

float Joystick::RadiusInPixels(Vec2 screenSize) const {
  const Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
  const float pixels = radius * (canvas ? canvas->ScaleFactor(screenSize) : 1.0f);
  return std::max(pixels, 1.0f);
}

void Joystick::OnEnable() {
  tracker_.Reset(input().frame());
  Release();
}

void Joystick::OnDisable() {
  Release();
}

void Joystick::Release() {
  contact_.reset();
  direction_ = Vec2(0.0f);
}

void Joystick::ReadInput() {
  const InputFrame& frame = input().frame();
  const ContactTracker::Changes changes = tracker_.Update(frame);
  for (const PointerContact& contact : changes.ended)
    if (contact.id == contact_) contact_.reset();
  for (const PointerContact& contact : changes.began) {
    if (contact_) break;
    if (PressTarget(scene(), contact.position, frame.screenSize)) continue;
    contact_ = contact.id;
    base_ = knob_ = contact.position;
  }

  const Vec2 drag = Drag(frame.screenSize);
  const Vec2 keys = KeyboardDirection(input());
  const Vec2 deflection = frame.stick ? ClampLength(*frame.stick) : keys != Vec2(0.0f) ? keys : drag;
  direction_ = WithDeadZone(deflection);
}

Vec2 Joystick::Drag(Vec2 screenSize) {
  if (!contact_) return Vec2(0.0f);
  const float pixels = RadiusInPixels(screenSize);
  const Vec2 finger = tracker_.PositionOf(*contact_).value_or(knob_);
  // Screen y grows downwards; the stick's y grows up the screen.
  const Vec2 offset = finger - base_;
  const Vec2 deflection = ClampLength(Vec2(offset.x, -offset.y) / pixels);
  knob_ = base_ + Vec2(deflection.x, -deflection.y) * pixels;
  return deflection;
}

Vec2 Joystick::WithDeadZone(Vec2 deflection) const {
  const float zone = std::clamp(deadZone, 0.0f, 0.99f);
  const float length = glm::length(deflection);
  if (length <= zone) return Vec2(0.0f);
  return deflection * ((length - zone) / (1.0f - zone) / length);
}

}  // namespace platform
