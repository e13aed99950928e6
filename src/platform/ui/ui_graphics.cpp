// Text placement and the gauge's range.
#include "platform/ui/ui_graphics.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"

namespace platform {
namespace {

float Clamp01(float amount) {
  return std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

}  // namespace

bool Text::IsWorldSpace() const {
  const UiElement* placed = element();
  return placed && !placed->IsOnScreen();
}

// The stored value may come from a scene file unclamped, so both sides clamp.
float FilledImage::fillAmount() const {
  return Clamp01(fillAmount_);
}

void FilledImage::SetFillAmount(float amount) {
  fillAmount_ = Clamp01(amount);
}

}  // namespace platform
