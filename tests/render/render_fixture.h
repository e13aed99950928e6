// Shared helpers for the render tests: one offscreen renderer per test program, small frames, and
// pixel counting over regions of the read-back picture.
#pragma once

#include <glm/glm.hpp>

#include "render/draw_list.h"
#include "render/image.h"
#include "render/offscreen_renderer.h"

namespace render::testing {

// Making a context costs more than most tests, so the program keeps one.
inline OffscreenRenderer& SharedRenderer() {
  static OffscreenRenderer renderer;
  return renderer;
}

inline constexpr glm::vec4 kBlack{0.0f, 0.0f, 0.0f, 1.0f};

// An empty frame on a black background with the camera at eye looking at target.
inline DrawList Frame(glm::ivec2 size, glm::vec3 eye = {0.0f, 3.0f, -6.0f},
                      glm::vec3 target = glm::vec3(0.0f)) {
  DrawList list;
  list.camera = Camera::LookAt(eye, target, size);
  list.environment.clearColour = kBlack;
  return list;
}

inline MeshInstance Mesh(MeshKind kind, glm::mat4 world, glm::vec4 colour) {
  MeshInstance mesh;
  mesh.mesh = kind;
  mesh.world = world;
  mesh.material.colour = colour;
  return mesh;
}

// Pixels in [from, to) for which keep(pixel) holds.
template <typename Keep>
int CountPixels(const Image& image, glm::ivec2 from, glm::ivec2 to, Keep&& keep) {
  int count = 0;
  for (int y = glm::max(from.y, 0); y < glm::min(to.y, image.height); ++y) {
    for (int x = glm::max(from.x, 0); x < glm::min(to.x, image.width); ++x) {
      if (keep(image.Pixel(x, y))) ++count;
    }
  }
  return count;
}

// Pixels whose colour differs between two pictures of the same size.
inline int DifferentPixels(const Image& a, const Image& b) {
  int count = 0;
  for (std::size_t i = 0; i + 3 < a.rgba.size() && i + 3 < b.rgba.size(); i += 4) {
    if (a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] || a.rgba[i + 2] != b.rgba[i + 2]) ++count;
  }
  return count;
}

inline int Brightness(glm::u8vec4 pixel) {
  return (pixel.r + pixel.g + pixel.b) / 3;
}

// The white of labels and the balance's digits.
inline bool IsWhite(glm::u8vec4 p) {
  return p.r > 230 && p.g > 230 && p.b > 230;
}

// Whether a pixel has the hue of `colour` under any light and is not near black: the worker's shirt.
inline auto OfHue(glm::vec3 colour) {
  return [direction = glm::normalize(colour)](glm::u8vec4 p) {
    const glm::vec3 seen = glm::vec3(p) / 255.0f;
    return glm::length(seen) > 0.1f && glm::dot(glm::normalize(seen), direction) > 0.995f;
  };
}

}  // namespace render::testing
