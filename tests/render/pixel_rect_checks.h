// Comparing where things land on the screen, for tests that check a picture's layout.
#pragma once

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "render/label_placement.h"

namespace render::testing {

// The area two rectangles share, in square pixels.
inline float SharedArea(const PixelRect& a, const PixelRect& b) {
  const glm::vec2 low = glm::max(a.topLeft, b.topLeft);
  const glm::vec2 high = glm::min(a.topLeft + a.size, b.topLeft + b.size);
  return std::max(high.x - low.x, 0.0f) * std::max(high.y - low.y, 0.0f);
}

inline bool Overlap(const PixelRect& a, const PixelRect& b) {
  return SharedArea(a, b) > 0.0f;
}

inline std::string Describe(const PixelRect& rect) {
  return fmt::format("({:.0f}, {:.0f}) {:.0f}x{:.0f}", rect.topLeft.x, rect.topLeft.y, rect.size.x,
                     rect.size.y);
}

}  // namespace render::testing
