// The little bounce a counter label gives when its count changes under a carrier's pick.
#pragma once

#include "platform/core/math.h"
#include "platform/core/transform.h"
#include "platform/tweens/tween_pool.h"
#include "platform/ui/ui_graphics.h"

namespace game {

inline void PunchLabel(platform::TweenPool& tweens, platform::Text& label) {
  constexpr platform::Vec3 kPunch{0.3f, 0.3f, 0.3f};
  constexpr float kSeconds = 0.1f;
  constexpr int kVibrato = 10;
  constexpr float kElasticity = 1.0f;
  tweens.PunchScale(label.transform(), kPunch, kSeconds, {.vibrato = kVibrato, .elasticity = kElasticity});
}

}  // namespace game
