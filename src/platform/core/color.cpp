#include "platform/core/color.h"

#include <array>

namespace platform {
namespace {

std::optional<int> HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

}  // namespace

std::optional<Color> ParseHexColor(std::string_view text) {
  if (text.empty() || text.front() != '#' || (text.size() != 7 && text.size() != 9)) return std::nullopt;
  std::array<float, 4> channels{0.0f, 0.0f, 0.0f, 1.0f};
  for (std::size_t i = 0; 1 + 2 * i < text.size(); ++i) {
    const auto high = HexDigit(text[1 + 2 * i]);
    const auto low = HexDigit(text[2 + 2 * i]);
    if (!high || !low) return std::nullopt;
    channels[i] = static_cast<float>(*high * 16 + *low) / 255.0f;
  }
  return Color(channels[0], channels[1], channels[2], channels[3]);
}

}  // namespace platform
