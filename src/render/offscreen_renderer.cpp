// Keeps one render target, remade only when the viewport's size changes.
#include "render/offscreen_renderer.h"

#include "render/gl.h"
#include "render/render_error.h"

namespace render {

OffscreenRenderer::OffscreenRenderer(int samples) : samples_(samples) {}

OffscreenRenderer::~OffscreenRenderer() {
  // Another context may have been made current since; the GL objects must be freed in this one.
  try {
    context_.MakeCurrent();
  } catch (const RenderError&) {
    // Nothing left to free them in: the driver reclaims them with the context.
  }
}

void OffscreenRenderer::Draw(const DrawList& list) {
  context_.MakeCurrent();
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
