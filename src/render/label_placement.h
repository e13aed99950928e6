// Where world labels finally go on the screen, once each has been projected: a label whose point is
// on the screen but whose text runs off a side slides in, so a sign there reads whole, and a label
// in its way makes room; a canvas whose labels cover a figure kept in sight (the worker) lifts
// clear above it; the labels of a canvas that keeps clear (a counter over a worker's head) rise
// together until they cover no other label and no world gauge; and a canvas that is still not
// whole on the screen is left out, so no label is ever drawn cut at an edge. Pure geometry.
#pragma once

#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "render/draw_list.h"

namespace render {

// The pixel rectangle a UI layout covers on a viewport, y down.
struct PixelRect {
  glm::vec2 topLeft;
  glm::vec2 size;
};

// A world label's text on the screen and its line height in pixels.
struct PlacedLabel {
  PixelRect rect;
  float lineHeight;
};

// What the labels settle among: the world gauges' rectangles, which keep-clear labels also rise
// above, and the figures that no label may cover.
struct LabelObstacles {
  const std::vector<PixelRect>& gauges;
  const std::vector<PixelRect>& figures;
};

// `placed` holds one entry per label of `labels` (nullopt behind the camera); labels left out become
// nullopt too.
void SettleLabels(const std::vector<WorldLabel>& labels, const LabelObstacles& obstacles, glm::vec2 viewport,
                  std::vector<std::optional<PlacedLabel>>& placed);

}  // namespace render
