// An offscreen framebuffer to draw frames into, multisampled for smooth edges, and its readback.
#pragma once

#include <glm/glm.hpp>

#include "render/gl_objects.h"
#include "render/image.h"

namespace render {

class RenderTarget {
 public:
  // samples 0 or 1 draws without multisampling. Throws RenderError if the driver rejects the format.
  RenderTarget(glm::ivec2 size, int samples);

  void Bind() const;
  // Resolves the samples and reads the picture, top row first.
  Image Read() const;
  glm::ivec2 Size() const { return size_; }

 private:
  glm::ivec2 size_;
  bool multisampled_;
  GlFramebuffer drawFramebuffer_;
  GlRenderbuffer drawColour_;
  GlRenderbuffer depth_;
  GlFramebuffer resolveFramebuffer_;
  GlRenderbuffer resolveColour_;
};

}  // namespace render
