// Penner's easing curves: each maps the linear progress t of a tween (0 at its start, 1 at its
// end) to the eased progress its value follows. OutQuad is the engine's default.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>

#include "platform/core/enum_names.h"
#include "platform/core/portable_math.h"

namespace platform {

// One family per line.
// clang-format off
enum class Ease : std::uint8_t {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};
// clang-format on
inline constexpr std::size_t kEaseCount = static_cast<std::size_t>(Ease::InOutBounce) + 1;
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The names scene files use ("OutQuad", "InBack", "Linear"), one family per line.
// clang-format off
constexpr std::array<EnumName<Ease>, kEaseCount> EnumNames(Ease) {
  return {{
    {"Linear", Ease::Linear},
    {"InSine", Ease::InSine}, {"OutSine", Ease::OutSine}, {"InOutSine", Ease::InOutSine},
    {"InQuad", Ease::InQuad}, {"OutQuad", Ease::OutQuad}, {"InOutQuad", Ease::InOutQuad},
    {"InCubic", Ease::InCubic}, {"OutCubic", Ease::OutCubic}, {"InOutCubic", Ease::InOutCubic},
    {"InQuart", Ease::InQuart}, {"OutQuart", Ease::OutQuart}, {"InOutQuart", Ease::InOutQuart},
    {"InQuint", Ease::InQuint}, {"OutQuint", Ease::OutQuint}, {"InOutQuint", Ease::InOutQuint},
    {"InExpo", Ease::InExpo}, {"OutExpo", Ease::OutExpo}, {"InOutExpo", Ease::InOutExpo},
    {"InCirc", Ease::InCirc}, {"OutCirc", Ease::OutCirc}, {"InOutCirc", Ease::InOutCirc},
    {"InBack", Ease::InBack}, {"OutBack", Ease::OutBack}, {"InOutBack", Ease::InOutBack},
    {"InElastic", Ease::InElastic}, {"OutElastic", Ease::OutElastic}, {"InOutElastic", Ease::InOutElastic},
    {"InBounce", Ease::InBounce}, {"OutBounce", Ease::OutBounce}, {"InOutBounce", Ease::InOutBounce},
  }};
}
// clang-format on

float Evaluate(Ease ease, float t);

namespace easing_detail {

inline constexpr float kPi = std::numbers::pi_v<float>;
inline constexpr float kBack = 1.70158f;  // overshoot of about 10 %
inline constexpr float kBackInOut = kBack * 1.525f;

inline float OutBounce(float t) {
  constexpr float kN = 7.5625f;
  constexpr float kD = 2.75f;
  if (t < 1.0f / kD) return kN * t * t;
  if (t < 2.0f / kD) {
    t -= 1.5f / kD;
    return kN * t * t + 0.75f;
  }
  if (t < 2.5f / kD) {
    t -= 2.25f / kD;
    return kN * t * t + 0.9375f;
  }
  t -= 2.625f / kD;
  return kN * t * t + 0.984375f;
}

inline float Pow(float base, int power) {
  float result = 1.0f;
  for (int i = 0; i < power; ++i) result *= base;
  return result;
}

// Out and InOut of t^power.
inline float OutPower(float t, int power) {
  return 1.0f - Pow(1.0f - t, power);
}
inline float InOutPower(float t, int power) {
  return t < 0.5f ? Pow(2.0f, power - 1) * Pow(t, power) : 1.0f - Pow(2.0f - 2.0f * t, power) * 0.5f;
}

}  // namespace easing_detail

// The curve itself. Inline so that a loop over tweens of one ease, calling it with a constant,
// keeps only that ease's arithmetic.
[[gnu::always_inline]] inline float EaseValue(Ease ease, float t) {
  using namespace easing_detail;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.0f - portable::Cos(t * kPi * 0.5f);
    case Ease::OutSine:
      return portable::Sin(t * kPi * 0.5f);
    case Ease::InOutSine:
      return 0.5f - 0.5f * portable::Cos(t * kPi);
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2.0f - t);
    case Ease::InOutQuad:
      return InOutPower(t, 2);
    case Ease::InCubic:
      return Pow(t, 3);
    case Ease::OutCubic:
      return OutPower(t, 3);
    case Ease::InOutCubic:
      return InOutPower(t, 3);
    case Ease::InQuart:
      return Pow(t, 4);
    case Ease::OutQuart:
      return OutPower(t, 4);
    case Ease::InOutQuart:
      return InOutPower(t, 4);
    case Ease::InQuint:
      return Pow(t, 5);
    case Ease::OutQuint:
      return OutPower(t, 5);
    case Ease::InOutQuint:
      return InOutPower(t, 5);
    case Ease::InExpo:
      return t <= 0.0f ? 0.0f : portable::Exp2(10.0f * t - 10.0f);
    case Ease::OutExpo:
      return t >= 1.0f ? 1.0f : 1.0f - portable::Exp2(-10.0f * t);
    case Ease::InOutExpo:
      if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
      return t < 0.5f ? 0.5f * portable::Exp2(20.0f * t - 10.0f)
                      : 1.0f - 0.5f * portable::Exp2(10.0f - 20.0f * t);
    case Ease::InCirc:
      return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t));
    case Ease::OutCirc:
      return std::sqrt(std::max(0.0f, 1.0f - (t - 1.0f) * (t - 1.0f)));
    case Ease::InOutCirc:
      return t < 0.5f ? 0.5f - 0.5f * std::sqrt(std::max(0.0f, 1.0f - 4.0f * t * t))
                      : 0.5f + 0.5f * std::sqrt(std::max(0.0f, 1.0f - (2.0f * t - 2.0f) * (2.0f * t - 2.0f)));
    case Ease::InBack:
      return t * t * ((kBack + 1.0f) * t - kBack);
    case Ease::OutBack:
      return 1.0f + (t - 1.0f) * (t - 1.0f) * ((kBack + 1.0f) * (t - 1.0f) + kBack);
    case Ease::InOutBack: {
      const float u = 2.0f * t;
      if (t < 0.5f) return 0.5f * u * u * ((kBackInOut + 1.0f) * u - kBackInOut);
      const float v = u - 2.0f;
      return 0.5f * (v * v * ((kBackInOut + 1.0f) * v + kBackInOut) + 2.0f);
    }
    case Ease::InElastic:
      if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
      return -portable::Exp2(10.0f * t - 10.0f) * portable::Sin((10.0f * t - 10.75f) * (2.0f * kPi / 3.0f));
    case Ease::OutElastic:
      if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
      return portable::Exp2(-10.0f * t) * portable::Sin((10.0f * t - 0.75f) * (2.0f * kPi / 3.0f)) + 1.0f;
    case Ease::InOutElastic: {
      if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
      const float wave = portable::Sin((20.0f * t - 11.125f) * (2.0f * kPi / 4.5f));
      return t < 0.5f ? -0.5f * portable::Exp2(20.0f * t - 10.0f) * wave
                      : 0.5f * portable::Exp2(10.0f - 20.0f * t) * wave + 1.0f;
    }
    case Ease::InBounce:
      return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? 0.5f - 0.5f * OutBounce(1.0f - 2.0f * t) : 0.5f + 0.5f * OutBounce(2.0f * t - 1.0f);
  }
  return t;
}

}  // namespace platform
