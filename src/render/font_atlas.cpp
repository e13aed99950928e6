// The baked glyphs in a texture, and text laid out over them.
#include "render/font_atlas.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "render/render_error.h"

namespace render {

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

FontAtlas::FontAtlas(const BakedFont& font)
    : texture_(GlTexture::Generate()),
      glyphs_(font.glyphs),
      kerning_(font.kerning),
      ascent_(font.ascent),
      lineHeight_(font.lineHeight),
      distancePerPixel_(font.distancePerPixel) {
  glBindTexture(GL_TEXTURE_2D, texture_.Get());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.width, font.height, 0, GL_RED, GL_UNSIGNED_BYTE,
               font.pixels.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
}

// Each byte of a multi-byte UTF-8 character is replaced separately, so a two-byte letter shows two
// question marks.
const FontAtlas::Glyph& FontAtlas::Find(char c) const {
  // Anything outside printable ASCII shows as a question mark rather than vanishing.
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
