// A picture read back from the GPU: RGBA bytes, rows from the top.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include <glm/glm.hpp>

namespace render {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  glm::u8vec4 Pixel(int x, int y) const {
    const std::size_t at =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
  }
};

// Throws RenderError naming the file when it cannot be written.
void WritePng(const Image& image, const std::filesystem::path& file);

}  // namespace render
