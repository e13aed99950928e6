// Bakes printable ASCII as distance fields with stb_truetype and packs them in shelves.
#include "render/font_atlas.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "render/render_error.h"

namespace render {
namespace {

constexpr float kBakeHeight = 48.0f;  // pixels from descender to ascender
constexpr int kPadding = 8;           // room for outlines around each glyph
constexpr unsigned char kEdgeValue = 128;
constexpr int kAtlasWidth = 512;

}  // namespace

TextCharacter ReadCharacter(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80)
    return {lead == '\n' || (lead >= 0x20 && lead < 0x7f) ? static_cast<char>(lead) : '?', at + 1};
  // A lead byte takes the continuation bytes that follow it (at most three); a stray one stands alone.
  std::size_t next = at + 1;
  if (lead >= 0xc0) {
    while (next < text.size() && next - at < 4 && (static_cast<unsigned char>(text[next]) & 0xc0) == 0x80)
      ++next;
  }
  return {'?', next};
}

FontAtlas::FontAtlas(std::span<const std::uint8_t> font) : texture_(GlTexture::Generate()) {
  stbtt_fontinfo info;
  if (stbtt_InitFont(&info, font.data(), stbtt_GetFontOffsetForIndex(font.data(), 0)) == 0) {
    throw RenderError("the embedded font cannot be read");
  }
  // The font is cut down at build time; a character lost there must not quietly draw as a box.
  for (char c = kFirst; c <= kLast; ++c) {
    if (stbtt_FindGlyphIndex(&info, c) == 0)
      throw RenderError(std::string("the embedded font has no glyph for '") + c + "'");
  }
  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
  const float scale = kBakeHeight / static_cast<float>(ascent - descent);
  ascent_ = static_cast<float>(ascent) * scale;
  lineHeight_ = kBakeHeight;
  const float pixelDistanceScale = static_cast<float>(kEdgeValue) / static_cast<float>(kPadding);
  distancePerPixel_ = pixelDistanceScale / 255.0f;

  struct Bitmap {
    unsigned char* pixels;
    int width, height, x, y;
  };
  std::vector<Bitmap> bitmaps;
  int shelfX = 0, shelfY = 0, shelfHeight = 0;
  for (char c = kFirst; c <= kLast; ++c) {
    Glyph& glyph = glyphs_[static_cast<std::size_t>(c - kFirst)];
    int advance = 0, leftBearing = 0;
    stbtt_GetCodepointHMetrics(&info, c, &advance, &leftBearing);
    glyph.advance = static_cast<float>(advance) * scale;
    for (char next = kFirst; next <= kLast; ++next) {
      kerning_[static_cast<std::size_t>(c - kFirst)][static_cast<std::size_t>(next - kFirst)] =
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
  const int atlasHeight = shelfY + shelfHeight;
  std::vector<unsigned char> atlas(static_cast<std::size_t>(kAtlasWidth * atlasHeight), 0);
  for (const Bitmap& bitmap : bitmaps) {
    for (int row = 0; row < bitmap.height; ++row) {
      std::copy_n(bitmap.pixels + row * bitmap.width, bitmap.width,
                  atlas.begin() + (bitmap.y + row) * kAtlasWidth + bitmap.x);
    }
    stbtt_FreeSDF(bitmap.pixels, nullptr);
  }
  const glm::vec2 atlasSize(static_cast<float>(kAtlasWidth), static_cast<float>(atlasHeight));
  for (Glyph& glyph : glyphs_) {
    glyph.uvTopLeft /= atlasSize;
    glyph.uvBottomRight /= atlasSize;
  }

  glBindTexture(GL_TEXTURE_2D, texture_.Get());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasWidth, atlasHeight, 0, GL_RED, GL_UNSIGNED_BYTE, atlas.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
}

const FontAtlas::Glyph& FontAtlas::Find(char c) const {
  if (c < kFirst || c > kLast) c = '?';
  return glyphs_[static_cast<std::size_t>(c - kFirst)];
}

float FontAtlas::Kerning(char left, char right) const {
  if (left < kFirst || left > kLast || right < kFirst || right > kLast) return 0.0f;
  return kerning_[static_cast<std::size_t>(left - kFirst)][static_cast<std::size_t>(right - kFirst)];
}

glm::vec2 FontAtlas::Measure(std::string_view text, float size) const {
  const float scale = size / lineHeight_;
  float widest = 0.0f, width = 0.0f;
  int lines = 1;
  char previous = '\0';
  for (std::size_t at = 0; at < text.size();) {
    const auto [c, next] = ReadCharacter(text, at);
    at = next;
    if (c == '\n') {
      widest = std::max(widest, width);
      width = 0.0f;
      ++lines;
      previous = '\0';
      continue;
    }
    if (previous != '\0') width += Kerning(previous, c) * scale;
    width += Find(c).advance * scale;
    previous = c;
  }
  return glm::vec2(std::max(widest, width), static_cast<float>(lines) * size);
}

}  // namespace render
