// Colours are RGBA in 0..1. Scene files write them "#RRGGBB", "#RRGGBBAA" or [r, g, b, a].
#pragma once

#include <optional>
#include <string_view>

#include "platform/core/math.h"

namespace platform {

using Color = Vec4;

// "#RRGGBB" (opaque) or "#RRGGBBAA", hex digits in either case.
std::optional<Color> ParseHexColor(std::string_view text);

}  // namespace platform
