// Draws a DrawList with the current GL context: the scene, its blob shadows, the transparent things,
// then world labels and the UI on top.
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "render/draw_list.h"
#include "render/overlay_pass.h"
#include "render/shader_program.h"

namespace render {

struct FrameStats {
  int meshDrawCalls = 0;  // instanced draws of the meshes; one per run of same-kind, same-state instances
  std::size_t meshInstances = 0;
};

class Renderer {
 public:
  // Needs a current context (EglContext, or a window's). Throws RenderError if a shader does not build.
  explicit Renderer(ShaderDialect dialect = NativeDialect());
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Into the bound framebuffer, over the camera's viewport from the bottom-left corner.
  void Draw(const DrawList& list);
  FrameStats LastFrame() const { return stats_; }
  // Width and height in pixels of text drawn with lines `size` pixels high, for laying out the HUD.
  glm::vec2 MeasureText(std::string_view text, float size) const;
  // Where the list's world labels (one entry each, nullopt behind the camera) and UI items are
  // drawn: what covers what on the screen.
  std::vector<std::optional<PixelRect>> LabelRects(const DrawList& list) const;
  PixelRect ItemRect(const UiItem& item, glm::vec2 viewport, float uiScale) const;

 private:
  struct Passes;
  std::unique_ptr<Passes> passes_;
  FrameStats stats_;
};

}  // namespace render
