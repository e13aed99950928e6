// Where world labels finally go on the screen, once each has been projected: a label whose point is
// on the screen but whose text runs off a side slides in, so a sign there reads whole, and a label
// in its way makes room; and the labels of a canvas that keeps clear (a counter over a
// worker's head) rise together until they cover no other label and no world gauge. Pure geometry.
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

// `placed` holds one entry per label of `labels` (nullopt behind the camera); `gauges` are the world
// gauges' rectangles, which keep-clear labels also rise above.
void SettleLabels(const std::vector<WorldLabel>& labels, const std::vector<PixelRect>& gauges,
                  glm::vec2 viewport, std::vector<std::optional<PlacedLabel>>& placed);

}  // namespace render
