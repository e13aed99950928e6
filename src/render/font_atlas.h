// Signed-distance glyphs of the embedded font in one texture, and the layout of text in them:
// one bake serves every size crisply, and the distance field gives outlines for free.
#pragma once

#include <array>
#include <string_view>

#include <glm/glm.hpp>

#include "render/gl_objects.h"

namespace render {

struct GlyphQuad {
  glm::vec2 topLeft;      // pixels, y down
  glm::vec2 bottomRight;  // pixels
  glm::vec2 uvTopLeft;
  glm::vec2 uvBottomRight;
};

class FontAtlas {
 public:
  FontAtlas();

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
  struct Glyph {
    glm::vec2 offset{0.0f};  // baked pixels from the pen on the baseline to the bitmap's top left
    glm::vec2 size{0.0f};    // baked pixels
    glm::vec2 uvTopLeft{0.0f};
    glm::vec2 uvBottomRight{0.0f};
    float advance = 0.0f;
  };
  static constexpr char kFirst = ' ';
  static constexpr char kLast = '~';

  const Glyph& Find(char c) const;
  float Kerning(char left, char right) const;

  GlTexture texture_;
  std::array<Glyph, kLast - kFirst + 1> glyphs_{};
  // Kerning between printable ASCII pairs, looked up once at bake time.
  std::array<std::array<float, kLast - kFirst + 1>, kLast - kFirst + 1> kerning_{};
  float ascent_ = 0.0f;
  float lineHeight_ = 0.0f;
  float distancePerPixel_ = 0.0f;
};

template <typename Emit>
void FontAtlas::Layout(std::string_view text, glm::vec2 topLeft, float size, Emit&& emit) const {
  const float scale = size / lineHeight_;
  glm::vec2 pen(topLeft.x, topLeft.y + ascent_ * scale);
  char previous = '\0';
  for (const char c : text) {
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
