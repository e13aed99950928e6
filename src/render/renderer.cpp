// The frame's pass order and the GL state every pass starts from.
#include "render/renderer.h"

#include "render/gl.h"
#include "render/mesh_pass.h"
#include "render/overlay_pass.h"
#include "render/shadow_pass.h"

namespace render {

// Owns the three passes and runs them in a fixed order over one draw list, after resetting
// viewport, clear, depth and culling state. Shadows take their mesh bounds from the mesh pass's
// library, and text is measured with the overlay's own font, so measurements match what is drawn.
struct Renderer::Passes {
  explicit Passes(ShaderDialect dialect) : meshes(dialect), shadows(dialect), overlay(dialect) {}
  MeshPass meshes;
  ShadowPass shadows;
  OverlayPass overlay;
};

Renderer::Renderer(ShaderDialect dialect) : passes_(std::make_unique<Passes>(dialect)) {}

Renderer::~Renderer() = default;

void Renderer::Draw(const DrawList& list) {
  const glm::vec4& clear = list.environment.clearColour;
  glViewport(0, 0, list.camera.viewport.x, list.camera.viewport.y);
  glClearColor(clear.r, clear.g, clear.b, 1.0f);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // The world is left-handed, so outward faces wind clockwise on screen.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);

  passes_->meshes.Prepare(list);
  passes_->meshes.DrawGround(list);
  // Shadows lie on the ground; whatever stands on it is drawn over them.
  passes_->shadows.Draw(list, passes_->meshes.Meshes());
  passes_->meshes.DrawGeometry(list);
  passes_->meshes.DrawTransparent(list);
  passes_->overlay.Draw(list, passes_->meshes.Meshes());
  stats_ = FrameStats{passes_->meshes.DrawCallsLastFrame(), list.meshes.size()};
}

glm::vec2 Renderer::MeasureText(std::string_view text, float size) const {
  return passes_->overlay.Font().Measure(text, size);
}

std::vector<std::optional<PixelRect>> Renderer::LabelRects(const DrawList& list) const {
  std::vector<std::optional<PlacedLabel>> placed;
  passes_->overlay.PlaceLabels(list, passes_->meshes.Meshes(), placed);
  std::vector<std::optional<PixelRect>> rects;
  for (const std::optional<PlacedLabel>& label : placed)
    rects.push_back(label ? std::optional(label->rect) : std::nullopt);
  return rects;
}

PixelRect Renderer::ItemRect(const UiItem& item, glm::vec2 viewport, float uiScale) const {
  return passes_->overlay.ItemRect(item, viewport, uiScale);
}

}  // namespace render
