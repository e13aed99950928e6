// Signed-distance glyphs of the label font in one texture, and the layout of text in them: one
// bake serves every size crisply, and the distance field gives outlines for free.
//
// Labels draw printable ASCII. Text is read as UTF-8, and every other character (an accented
// letter, a currency sign, a control character) draws as one '?', so a scene's text that the font
// cannot show stays visible as such instead of vanishing.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include <glm/glm.hpp>

#include "render/baked_font.h"
#include "render/gl_objects.h"

namespace render {

struct GlyphQuad {
  glm::vec2 topLeft;      // pixels, y down
  glm::vec2 bottomRight;  // pixels
  glm::vec2 uvTopLeft;
  glm::vec2 uvBottomRight;
};

// The character to draw for the one that starts at text[at], and where the next one starts.
struct TextCharacter {
  char drawn;
  std::size_t next;
};
TextCharacter ReadCharacter(std::string_view text, std::size_t at);

class FontAtlas {
 public:
  explicit FontAtlas(const BakedFont& font = LoadBakedFont(EmbeddedBakedFont()));

  // Width and height in pixels of text drawn with lines `size` pixels high.
  glm::vec2 Measure(std::string_view text, float size) const;
  // Calls emit(GlyphQuad) for each visible glyph of text whose box starts at topLeft; '\n' breaks lines.
  template <typename Emit>
  void Layout(std::string_view text, glm::vec2 topLeft, float size, Emit&& emit) const;

  GLuint Texture() const { return texture_.Get(); }
  // How far, in the distance field's 0..1 units, one baked pixel reaches; outlines are measured with it.
  float DistancePerBakedPixel() const { return distancePerPixel_; }
  float BakedLineHeight() const { return lineHeight_; }

 private:
  using Glyph = BakedFont::Glyph;
  static constexpr char kFirst = BakedFont::kFirst;
  static constexpr char kLast = BakedFont::kLast;

  const Glyph& Find(char c) const;
  float Kerning(char left, char right) const;

  GlTexture texture_;
  std::array<Glyph, BakedFont::kCount> glyphs_{};
  std::array<std::array<float, BakedFont::kCount>, BakedFont::kCount> kerning_{};
  float ascent_ = 0.0f;
  float lineHeight_ = 0.0f;
  float distancePerPixel_ = 0.0f;
};

template <typename Emit>
void FontAtlas::Layout(std::string_view text, glm::vec2 topLeft, float size, Emit&& emit) const {
  const float scale = size / lineHeight_;
  glm::vec2 pen(topLeft.x, topLeft.y + ascent_ * scale);
  char previous = '\0';
  for (std::size_t at = 0; at < text.size();) {
    const auto [c, next] = ReadCharacter(text, at);
    at = next;
    if (c == '\n') {
      pen = glm::vec2(topLeft.x, pen.y + size);
      previous = '\0';
      continue;
    }
    if (previous != '\0') pen.x += Kerning(previous, c) * scale;
    const Glyph& glyph = Find(c);
    if (glyph.size.x > 0.0f) {
      const glm::vec2 corner = pen + glyph.offset * scale;
      emit(GlyphQuad{corner, corner + glyph.size * scale, glyph.uvTopLeft, glyph.uvBottomRight});
    }
    pen.x += glyph.advance * scale;
    previous = c;
  }
}

}  // namespace render
