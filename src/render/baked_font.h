// The label font's glyphs as distance fields, packed in one single-channel picture, with the metrics
// and kerning that lay text out in them. Baked from the font file at build time (font_baker), so
// starting the game costs no rasterising; the game reads the bake that is compiled into it.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

namespace render {

struct BakedFont {
  // Labels draw printable ASCII.
  static constexpr char kFirst = ' ';
  static constexpr char kLast = '~';
  static constexpr std::size_t kCount = kLast - kFirst + 1;

  struct Glyph {
    glm::vec2 offset{0.0f};  // baked pixels from the pen on the baseline to the bitmap's top left
    glm::vec2 size{0.0f};    // baked pixels
    glm::vec2 uvTopLeft{0.0f};
    glm::vec2 uvBottomRight{0.0f};
    float advance = 0.0f;

    bool operator==(const Glyph&) const = default;
  };

  std::array<Glyph, kCount> glyphs{};
  std::array<std::array<float, kCount>, kCount> kerning{};  // baked pixels, [left][right]
  float ascent = 0.0f;
  float lineHeight = 0.0f;
  float distancePerPixel = 0.0f;  // distance field units (0..1) that one baked pixel reaches
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width x height, top row first

  bool operator==(const BakedFont&) const = default;
};

// A bake from the bytes that SaveBakedFont (font_baker/font_bake.h) wrote; fails with a RenderError
// on anything else.
BakedFont LoadBakedFont(std::span<const std::uint8_t> bytes);

// The bake compiled into the game.
std::span<const std::uint8_t> EmbeddedBakedFont();

}  // namespace render
