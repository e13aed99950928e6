#include "platform/easing.h"

#include <array>

namespace platform {
namespace {

constexpr std::array<std::string_view, kEaseCount> kNames = {
    "Linear",    "InSine",     "OutSine",     "InOutSine", "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",   "OutQuart",  "InOutQuart", "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",      "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InBack",     "OutBack",     "InOutBack", "InElastic", "OutElastic", "InOutElastic",
    "InBounce",  "OutBounce",  "InOutBounce",
};

}  // namespace

std::string_view EaseName(Ease ease) {
  return kNames[static_cast<std::size_t>(ease)];
}

std::optional<Ease> EaseFromName(std::string_view name) {
  for (std::size_t i = 0; i < kEaseCount; ++i)
    if (kNames[i] == name) return static_cast<Ease>(i);
  return std::nullopt;
}

// An unknown name leaves `out` as it was.
bool FromName(std::string_view name, Ease& out) {
  const std::optional<Ease> found = EaseFromName(name);
  if (found) out = *found;
  return found.has_value();
}

float Evaluate(Ease ease, float t) {
  return EaseValue(ease, t);
}

}  // namespace platform
