// The byte layout of a saved font bake, shared by the font baker that writes it and the game that
// reads it: a tag, the metrics, the glyphs, the kerning pairs, then the picture. Numbers are stored
// as their little-endian bytes, as both the desktop and WebAssembly hold them.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>
#include <vector>

#include "render/baked_font.h"
#include "render/render_error.h"

namespace render::baked_font_format {

inline constexpr std::array<std::uint8_t, 4> kMagic{'O', 'S', 'F', '2'};

// A glyph's numbers in the order the file holds them.
inline constexpr std::size_t kGlyphValues = 9;
inline std::array<float, kGlyphValues> GlyphValues(const BakedFont::Glyph& glyph) {
  return {glyph.offset.x,    glyph.offset.y,        glyph.size.x,          glyph.size.y, glyph.uvTopLeft.x,
          glyph.uvTopLeft.y, glyph.uvBottomRight.x, glyph.uvBottomRight.y, glyph.advance};
}
inline BakedFont::Glyph GlyphFrom(const std::array<float, kGlyphValues>& v) {
  return {{v[0], v[1]}, {v[2], v[3]}, {v[4], v[5]}, {v[6], v[7]}, v[8]};
}

// What a pixel is guessed to be from its neighbours above and to the left, already known to the
// reader: the plane through them, clamped. The file holds each pixel's difference from its guess,
// mostly small numbers over a smooth distance field, which the download's compression packs tightly.
inline std::uint8_t Predicted(std::span<const std::uint8_t> pixels, std::size_t width, std::size_t at) {
  const std::size_t x = at % width;
  const int left = x > 0 ? pixels[at - 1] : 0;
  const int up = at >= width ? pixels[at - width] : 0;
  const int upLeft = x > 0 && at >= width ? pixels[at - width - 1] : 0;
  return static_cast<std::uint8_t>(std::clamp(left + up - upLeft, 0, 255));
}

class Writer {
 public:
  void Byte(std::uint8_t value) { bytes_.push_back(value); }
  void Bytes(std::span<const std::uint8_t> values) {
    bytes_.insert(bytes_.end(), values.begin(), values.end());
  }
  template <class T>
  requires std::is_arithmetic_v<T>
  void Number(T value) {
    std::array<std::uint8_t, sizeof(T)> raw;
    std::memcpy(raw.data(), &value, sizeof(T));
    Bytes(raw);
  }
  std::vector<std::uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
};

class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::uint8_t Byte() { return Next(1)[0]; }
  std::span<const std::uint8_t> Bytes(std::size_t count) { return Next(count); }
  template <class T>
  requires std::is_arithmetic_v<T> T Number() {
    T value;
    std::memcpy(&value, Next(sizeof(T)).data(), sizeof(T));
    return value;
  }
  bool AtEnd() const { return at_ == bytes_.size(); }

 private:
  std::span<const std::uint8_t> Next(std::size_t count) {
    if (bytes_.size() - at_ < count) throw RenderError("the font bake is cut short");
    const auto taken = bytes_.subspan(at_, count);
    at_ += count;
    return taken;
  }
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

}  // namespace render::baked_font_format
