// Everything drawn flat over the scene in one batch: world labels first, then the UI items in order.
// Shapes (rounded panels, rings, bars and gauges) and glyphs share one shader, so the whole overlay
// is a single draw call however many items it has.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "render/draw_list.h"
#include "render/font_atlas.h"
#include "render/gl_objects.h"
#include "render/label_placement.h"
#include "render/mesh_library.h"
#include "render/shader_program.h"

namespace render {

PixelRect ResolveLayout(const UiLayout& layout, glm::vec2 viewport, float uiScale);

class OverlayPass {
 public:
  explicit OverlayPass(ShaderDialect dialect);

  void Draw(const DrawList& list, const MeshLibrary& meshes);

  const FontAtlas& Font() const { return font_; }
  // Where each of the list's world labels is drawn, and its line height in pixels; nullopt behind
  // the camera or left out. Labels are projected, then settled (label_placement.h) among the world
  // gauges and the models kept in sight, whose shapes `meshes` knows.
  void PlaceLabels(const DrawList& list, const MeshLibrary& meshes,
                   std::vector<std::optional<PlacedLabel>>& placed);
  // Where a UI item is drawn on a viewport.
  PixelRect ItemRect(const UiItem& item, glm::vec2 viewport, float uiScale) const;

 private:
  struct OverlayVertex {
    glm::vec2 position;  // pixels, y down
    glm::vec2 local;     // pixels from the shape's centre, or the glyph's atlas coordinates
    glm::vec4 colour;
    glm::vec4 secondColour;  // border, bar background or text outline
    glm::vec4 params;        // x: kind; then per kind, see the fragment shader
    glm::vec2 halfSize;      // of the shape, pixels
  };

  void AddLabels(const DrawList& list, const MeshLibrary& meshes);
  void AddItem(const UiItem& item, glm::vec2 viewport, float uiScale);
  void AddShape(glm::vec2 topLeft, glm::vec2 size, const glm::vec4& colour, const glm::vec4& secondColour,
                const glm::vec4& params);
  void AddText(std::string_view text, glm::vec2 topLeft, float size, const glm::vec4& colour,
               const glm::vec4& outlineColour);

  FontAtlas font_;
  GlProgram program_;
  GlVertexArray vertexArray_;
  GlBuffer vertexBuffer_;
  GLint viewportSize_, atlas_;
  std::vector<OverlayVertex> vertices_;
  std::optional<PlacedLabel> PlaceLabel(const WorldLabel& label, const Camera& camera) const;

  std::vector<std::size_t> labelOrder_;
  std::vector<std::optional<PlacedLabel>> placed_;
  // The world gauges' and kept-in-sight models' rectangles, kept so a frame allocates nothing.
  std::vector<PixelRect> gauges_;
  std::vector<PixelRect> figures_;
};

}  // namespace render
