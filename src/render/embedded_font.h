// The TrueType font that labels and the HUD are drawn with, compiled into the binary.
#pragma once

#include <cstdint>
#include <span>

namespace render {

std::span<const std::uint8_t> EmbeddedFont();

}  // namespace render
