// Keeps one render target, remade only when the viewport's size changes.
#include "render/offscreen_renderer.h"

#include "render/gl.h"

namespace render {

OffscreenRenderer::OffscreenRenderer(int samples) : samples_(samples) {}

void OffscreenRenderer::Draw(const DrawList& list) {
  if (!target_ || target_->Size() != list.camera.viewport) target_.emplace(list.camera.viewport, samples_);
  target_->Bind();
  renderer_.Draw(list);
  glFinish();
}

Image OffscreenRenderer::Render(const DrawList& list) {
  Draw(list);
  return target_->Read();
}

}  // namespace render
