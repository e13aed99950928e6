#include "platform/tweens/easing.h"

namespace platform {

std::string_view EaseName(Ease ease) {
  return EnumNames(ease)[static_cast<std::size_t>(ease)].name;
}

std::optional<Ease> EaseFromName(std::string_view name) {
  for (const auto& entry : EnumNames(Ease{}))
    if (entry.name == name) return entry.value;
  return std::nullopt;
}

bool FromName(std::string_view name, Ease& out) {
  const std::optional<Ease> found = EaseFromName(name);
  if (found) out = *found;
  return found.has_value();
}

float Evaluate(Ease ease, float t) {
  return EaseValue(ease, t);
}

}  // namespace platform
