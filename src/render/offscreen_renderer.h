// Pictures without a window: an EGL context, a framebuffer the size of the camera's viewport, and a
// renderer, for screenshots, render tests and benchmarks.
#pragma once

#include <memory>
#include <optional>

#include "render/draw_list.h"
#include "render/egl_context.h"
#include "render/image.h"
#include "render/render_target.h"
#include "render/renderer.h"

namespace render {

class OffscreenRenderer {
 public:
  // Throws RenderError when no offscreen context can be made on this machine.
  explicit OffscreenRenderer(int samples = 4);
  ~OffscreenRenderer();
  OffscreenRenderer(const OffscreenRenderer&) = delete;
  OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

  // Draws the frame and waits until the GPU (or llvmpipe) has finished it.
  void Draw(const DrawList& list);
  // Draws the frame and reads it back.
  Image Render(const DrawList& list);

  const Renderer& GetRenderer() const { return renderer_; }
  const EglContext& Context() const { return context_; }

 private:
  // Declared first: the GL objects below must go while the context is still there.
  EglContext context_;
  Renderer renderer_;
  int samples_;
  std::optional<RenderTarget> target_;
};

}  // namespace render
