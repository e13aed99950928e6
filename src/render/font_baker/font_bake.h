// The build-time half of the label font: rasterising it and writing the bake out. Only the font
// baker and the tests use it, so the game carries no rasteriser.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "render/baked_font.h"

namespace render {

// Rasterises a TrueType font; fails with a RenderError naming the first printable ASCII character
// it has no glyph for.
BakedFont BakeFont(std::span<const std::uint8_t> trueType);

// The bake as compact bytes (baked_font_format.h): the picture as differences from what each
// pixel's neighbours predict, kerning as the list of pairs that have any.
std::vector<std::uint8_t> SaveBakedFont(const BakedFont& font);

}  // namespace render
