// Colour and depth in renderbuffers; a second, single-sampled colour buffer receives the resolve.
#include "render/render_target.h"

#include <algorithm>
#include <string>

#include "render/render_error.h"

namespace render {
namespace {

// Builds two framebuffers and turns what was drawn into a top-down RGBA picture. With
// multisampling, drawing goes to the multisampled colour buffer and Read blits it into the
// single-sampled one before reading. Without it, both drawing and reading use the resolve
// framebuffer. Bind has to come before the drawing, and Read after it. The constructor and Read
// both finish with framebuffer 0 bound, so drawing again after a Read needs another Bind.
void CheckComplete(const char* which) {
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    throw RenderError(std::string("the ") + which + " framebuffer is incomplete (status " +
                      std::to_string(status) + ")");
  }
}

}  // namespace

RenderTarget::RenderTarget(glm::ivec2 size, int samples)
    : size_(size),
      multisampled_(samples > 1),
      drawFramebuffer_(GlFramebuffer::Generate()),
      drawColour_(GlRenderbuffer::Generate()),
      depth_(GlRenderbuffer::Generate()),
      resolveFramebuffer_(GlFramebuffer::Generate()),
      resolveColour_(GlRenderbuffer::Generate()) {
  if (size.x <= 0 || size.y <= 0) throw RenderError("a picture needs a positive size");
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // Asking for 8 samples where the driver allows 4 gives 4; asking for 0 or 1 gives 0, which makes
  // the multisample storage call below allocate ordinary single-sampled depth.
  const int drawSamples = multisampled_ ? std::min(samples, maxSamples) : 0;

  glBindRenderbuffer(GL_RENDERBUFFER, resolveColour_.Get());
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
  glBindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer_.Get());
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColour_.Get());

  glBindRenderbuffer(GL_RENDERBUFFER, depth_.Get());
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, drawSamples, GL_DEPTH24_STENCIL8, size.x, size.y);
  // When this branch is skipped the resolve framebuffer is still bound, so the depth attachment
  // after it lands on whichever framebuffer will be drawn into. Moving the binds would break that.
  if (multisampled_) {
    glBindRenderbuffer(GL_RENDERBUFFER, drawColour_.Get());
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, drawSamples, GL_RGBA8, size.x, size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_.Get());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, drawColour_.Get());
  }
  // Without multisampling the resolve buffer is drawn into directly.
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_.Get());
  CheckComplete("drawing");
  glBindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer_.Get());
  CheckComplete("resolve");
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderTarget::Bind() const {
  glBindFramebuffer(GL_FRAMEBUFFER, multisampled_ ? drawFramebuffer_.Get() : resolveFramebuffer_.Get());
}

Image RenderTarget::Read() const {
  if (multisampled_) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFramebuffer_.Get());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer_.Get());
    // Resolving samples needs source and destination rectangles of equal size, hence the same
    // corners twice. Only colour is copied, because the resolve framebuffer has no depth of its
    // own in this mode.
    glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFramebuffer_.Get());
  Image image{size_.x, size_.y, std::vector<std::uint8_t>(static_cast<std::size_t>(size_.x * size_.y) * 4)};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size_.x, size_.y, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // GL counts rows from the bottom; pictures count them from the top.
  const std::size_t rowBytes = static_cast<std::size_t>(size_.x) * 4;
  // Swaps rows from the outside in and stops at half the height: with 5 rows, 0 trades with 4 and
  // 1 with 3, while row 2 stays put.
  for (int row = 0; row < size_.y / 2; ++row) {
    std::swap_ranges(image.rgba.begin() + static_cast<std::ptrdiff_t>(row * rowBytes),
                     image.rgba.begin() + static_cast<std::ptrdiff_t>((row + 1) * rowBytes),
                     image.rgba.begin() + static_cast<std::ptrdiff_t>((size_.y - 1 - row) * rowBytes));
  }
  return image;
}

}  // namespace render
