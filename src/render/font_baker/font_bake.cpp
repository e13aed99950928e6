// Bakes printable ASCII as distance fields with stb_truetype and packs them in shelves.
#include "render/font_baker/font_bake.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <string>

#include "render/baked_font_format.h"
#include "render/render_error.h"

namespace render {
namespace {

constexpr float kBakeHeight = 48.0f;  // pixels from descender to ascender
constexpr int kPadding = 8;           // room for outlines around each glyph
constexpr unsigned char kEdgeValue = 128;
constexpr int kAtlasWidth = 512;

}  // namespace

BakedFont BakeFont(std::span<const std::uint8_t> trueType) {
  stbtt_fontinfo info;
  if (stbtt_InitFont(&info, trueType.data(), stbtt_GetFontOffsetForIndex(trueType.data(), 0)) == 0) {
    throw RenderError("the label font cannot be read");
  }
  // The font is cut down at build time; a character lost there must not quietly draw as a box.
  for (char c = BakedFont::kFirst; c <= BakedFont::kLast; ++c) {
    if (stbtt_FindGlyphIndex(&info, c) == 0)
      throw RenderError(std::string("the label font has no glyph for '") + c + "'");
  }
  BakedFont baked;
  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
  const float scale = kBakeHeight / static_cast<float>(ascent - descent);
  baked.ascent = static_cast<float>(ascent) * scale;
  baked.lineHeight = kBakeHeight;
  const float pixelDistanceScale = static_cast<float>(kEdgeValue) / static_cast<float>(kPadding);
  baked.distancePerPixel = pixelDistanceScale / 255.0f;

  struct Bitmap {
    unsigned char* pixels;
    int width, height, x, y;
  };
  std::vector<Bitmap> bitmaps;
  int shelfX = 0, shelfY = 0, shelfHeight = 0;
  for (char c = BakedFont::kFirst; c <= BakedFont::kLast; ++c) {
    const auto index = static_cast<std::size_t>(c - BakedFont::kFirst);
    BakedFont::Glyph& glyph = baked.glyphs[index];
    int advance = 0, leftBearing = 0;
    stbtt_GetCodepointHMetrics(&info, c, &advance, &leftBearing);
    glyph.advance = static_cast<float>(advance) * scale;
    for (char next = BakedFont::kFirst; next <= BakedFont::kLast; ++next) {
      baked.kerning[index][static_cast<std::size_t>(next - BakedFont::kFirst)] =
          static_cast<float>(stbtt_GetCodepointKernAdvance(&info, c, next)) * scale;
    }
    Bitmap bitmap{nullptr, 0, 0, 0, 0};
    int xOffset = 0, yOffset = 0;
    bitmap.pixels = stbtt_GetCodepointSDF(&info, scale, c, kPadding, kEdgeValue, pixelDistanceScale,
                                          &bitmap.width, &bitmap.height, &xOffset, &yOffset);
    if (bitmap.pixels == nullptr) continue;  // the space: nothing to draw
    if (shelfX + bitmap.width > kAtlasWidth) {
      shelfX = 0;
      shelfY += shelfHeight + 1;
      shelfHeight = 0;
    }
    bitmap.x = shelfX;
    bitmap.y = shelfY;
    shelfX += bitmap.width + 1;
    shelfHeight = std::max(shelfHeight, bitmap.height);
    glyph.offset = glm::vec2(static_cast<float>(xOffset), static_cast<float>(yOffset));
    glyph.size = glm::vec2(static_cast<float>(bitmap.width), static_cast<float>(bitmap.height));
    glyph.uvTopLeft = glm::vec2(static_cast<float>(bitmap.x), static_cast<float>(bitmap.y));
    glyph.uvBottomRight = glyph.uvTopLeft + glyph.size;
    bitmaps.push_back(bitmap);
  }
  baked.width = kAtlasWidth;
  baked.height = shelfY + shelfHeight;
  baked.pixels.assign(static_cast<std::size_t>(baked.width * baked.height), 0);
  for (const Bitmap& bitmap : bitmaps) {
    for (int row = 0; row < bitmap.height; ++row) {
      std::copy_n(bitmap.pixels + row * bitmap.width, bitmap.width,
                  baked.pixels.begin() + (bitmap.y + row) * kAtlasWidth + bitmap.x);
    }
    stbtt_FreeSDF(bitmap.pixels, nullptr);
  }
  const glm::vec2 atlasSize(static_cast<float>(baked.width), static_cast<float>(baked.height));
  for (BakedFont::Glyph& glyph : baked.glyphs) {
    glyph.uvTopLeft /= atlasSize;
    glyph.uvBottomRight /= atlasSize;
  }
  return baked;
}

std::vector<std::uint8_t> SaveBakedFont(const BakedFont& font) {
  baked_font_format::Writer out;
  out.Bytes(baked_font_format::kMagic);
  out.Number(font.ascent);
  out.Number(font.lineHeight);
  out.Number(font.distancePerPixel);
  out.Number(static_cast<std::uint32_t>(font.width));
  out.Number(static_cast<std::uint32_t>(font.height));
  for (const BakedFont::Glyph& glyph : font.glyphs) {
    for (const float value : baked_font_format::GlyphValues(glyph)) out.Number(value);
  }
  std::uint32_t pairs = 0;
  for (const auto& row : font.kerning)
    pairs +=
        static_cast<std::uint32_t>(std::count_if(row.begin(), row.end(), [](float k) { return k != 0.0f; }));
  out.Number(pairs);
  for (std::size_t left = 0; left < BakedFont::kCount; ++left) {
    for (std::size_t right = 0; right < BakedFont::kCount; ++right) {
      if (font.kerning[left][right] == 0.0f) continue;
      out.Byte(static_cast<std::uint8_t>(left));
      out.Byte(static_cast<std::uint8_t>(right));
      out.Number(font.kerning[left][right]);
    }
  }
  const auto width = static_cast<std::size_t>(font.width);
  for (std::size_t at = 0; at < font.pixels.size(); ++at)
    out.Byte(
        static_cast<std::uint8_t>(font.pixels[at] - baked_font_format::Predicted(font.pixels, width, at)));
  return out.Take();
}

}  // namespace render
