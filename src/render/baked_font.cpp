// Reads the bake that SaveBakedFont wrote (see baked_font_format.h for the layout).
#include "render/baked_font.h"

#include <algorithm>

#include "render/baked_font_format.h"
#include "render/render_error.h"

namespace render {

BakedFont LoadBakedFont(std::span<const std::uint8_t> bytes) {
  namespace format = baked_font_format;
  format::Reader in(bytes);
  const std::span<const std::uint8_t> magic = in.Bytes(format::kMagic.size());
  if (!std::equal(magic.begin(), magic.end(), format::kMagic.begin())) throw RenderError("not a font bake");
  BakedFont font;
  font.ascent = in.Number<float>();
  font.lineHeight = in.Number<float>();
  font.distancePerPixel = in.Number<float>();
  font.width = static_cast<int>(in.Number<std::uint32_t>());
  font.height = static_cast<int>(in.Number<std::uint32_t>());
  for (BakedFont::Glyph& glyph : font.glyphs) {
    std::array<float, format::kGlyphValues> values;
    for (float& value : values) value = in.Number<float>();
    glyph = format::GlyphFrom(values);
  }
  const auto pairs = in.Number<std::uint32_t>();
  for (std::uint32_t i = 0; i < pairs; ++i) {
    const std::uint8_t left = in.Byte();
    const std::uint8_t right = in.Byte();
    const auto kerning = in.Number<float>();
    if (left >= BakedFont::kCount || right >= BakedFont::kCount)
      throw RenderError("the font bake is damaged");
    font.kerning[left][right] = kerning;
  }
  const auto width = static_cast<std::size_t>(font.width);
  const std::span<const std::uint8_t> differences = in.Bytes(width * static_cast<std::size_t>(font.height));
  if (!in.AtEnd()) throw RenderError("the font bake is damaged");
  font.pixels.resize(differences.size());
  for (std::size_t at = 0; at < differences.size(); ++at)
    font.pixels[at] = static_cast<std::uint8_t>(format::Predicted(font.pixels, width, at) + differences[at]);
  return font;
}

}  // namespace render
