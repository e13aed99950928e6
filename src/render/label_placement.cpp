#include "render/label_placement.h"

#include <algorithm>
#include <cstddef>

namespace render {
namespace {

// Rises are tried this many times; each clears one more label in the way.
constexpr int kMostRises = 8;
// Pixels kept between a label slid in and one that made way for it.
constexpr float kSlideGap = 1.0f;
// Space left between a risen label and the one it cleared, as a share of its line height.
constexpr float kRiseGap = 0.1f;

bool Overlap(const PixelRect& a, const PixelRect& b) {
  return a.topLeft.x < b.topLeft.x + b.size.x && b.topLeft.x < a.topLeft.x + a.size.x &&
         a.topLeft.y < b.topLeft.y + b.size.y && b.topLeft.y < a.topLeft.y + a.size.y;
}

// How far a label whose point is on the screen must move along x to be whole (+ right); 0 for one
// that is whole or whose point is off the screen.
float ShiftOntoScreen(const PixelRect& rect, float pivotX, float width) {
  const float point = rect.topLeft.x + pivotX * rect.size.x;
  if (point < 0.0f || point > width) return 0.0f;
  if (rect.topLeft.x < 0.0f) return -rect.topLeft.x;
  return std::min(width - (rect.topLeft.x + rect.size.x), 0.0f);
}

// Moves every label of one canvas along x.
void MoveCanvas(const std::vector<WorldLabel>& labels, std::uint32_t canvas, float by,
                std::vector<std::optional<PlacedLabel>>& placed) {
  for (std::size_t i = 0; i < labels.size(); ++i)
    if (labels[i].canvas == canvas && placed[i]) placed[i]->rect.topLeft.x += by;
}

// Slides each label onto the screen; a label that it then comes to cover, and was clear of, makes
// way along with its canvas by as much, so a sign at the edge and the pad beside it both read.
void SlideOntoScreen(const std::vector<WorldLabel>& labels, float width,
                     std::vector<std::optional<PlacedLabel>>& placed) {
  for (std::size_t i = 0; i < labels.size(); ++i) {
    if (!placed[i]) continue;
    const float shift = ShiftOntoScreen(placed[i]->rect, labels[i].pivotX, width);
    if (shift == 0.0f) continue;
    const PixelRect before = placed[i]->rect;
    PixelRect& rect = placed[i]->rect;
    rect.topLeft.x += shift;
    for (std::size_t j = 0; j < labels.size(); ++j) {
      if (j == i || !placed[j] || labels[j].canvas == labels[i].canvas) continue;
      const PixelRect& other = placed[j]->rect;
      if (!Overlap(rect, other) || Overlap(before, other)) continue;
      const float way = shift > 0.0f ? rect.topLeft.x + rect.size.x + kSlideGap - other.topLeft.x
                                     : rect.topLeft.x - kSlideGap - (other.topLeft.x + other.size.x);
      MoveCanvas(labels, labels[j].canvas, way, placed);
    }
  }
}

// The rectangle round every placed label of one canvas.
std::optional<PixelRect> CanvasBounds(const std::vector<WorldLabel>& labels,
                                      const std::vector<std::optional<PlacedLabel>>& placed,
                                      std::uint32_t canvas) {
  std::optional<PixelRect> bounds;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    if (labels[i].canvas != canvas || !placed[i]) continue;
    const PixelRect& rect = placed[i]->rect;
    if (!bounds) {
      bounds = rect;
      continue;
    }
    const glm::vec2 low = glm::min(bounds->topLeft, rect.topLeft);
    const glm::vec2 high = glm::max(bounds->topLeft + bounds->size, rect.topLeft + rect.size);
    bounds = PixelRect{low, high - low};
  }
  return bounds;
}

// How far up the canvas must go to clear the first thing in its way, or 0.
float RiseToClear(const PixelRect& bounds, float gap, const std::vector<WorldLabel>& labels,
                  const std::vector<std::optional<PlacedLabel>>& placed, std::uint32_t canvas,
                  const std::vector<PixelRect>& gauges) {
  const auto rise = [&](const PixelRect& other) {
    return Overlap(bounds, other) ? bounds.topLeft.y + bounds.size.y - other.topLeft.y + gap : 0.0f;
  };
  for (std::size_t i = 0; i < labels.size(); ++i) {
    if (labels[i].canvas == canvas || !placed[i]) continue;
    if (const float up = rise(placed[i]->rect); up > 0.0f) return up;
  }
  for (const PixelRect& gauge : gauges) {
    if (const float up = rise(gauge); up > 0.0f) return up;
  }
  return 0.0f;
}

void KeepClear(const std::vector<WorldLabel>& labels, const std::vector<PixelRect>& gauges,
               std::vector<std::optional<PlacedLabel>>& placed, std::uint32_t canvas) {
  float lineHeight = 0.0f;
  for (std::size_t i = 0; i < labels.size(); ++i)
    if (labels[i].canvas == canvas && placed[i]) lineHeight = std::max(lineHeight, placed[i]->lineHeight);
  for (int attempt = 0; attempt < kMostRises; ++attempt) {
    const std::optional<PixelRect> bounds = CanvasBounds(labels, placed, canvas);
    if (!bounds) return;
    const float up = RiseToClear(*bounds, kRiseGap * lineHeight, labels, placed, canvas, gauges);
    if (up <= 0.0f) return;
    for (std::size_t i = 0; i < labels.size(); ++i)
      if (labels[i].canvas == canvas && placed[i]) placed[i]->rect.topLeft.y -= up;
  }
}

}  // namespace

void SettleLabels(const std::vector<WorldLabel>& labels, const std::vector<PixelRect>& gauges,
                  glm::vec2 viewport, std::vector<std::optional<PlacedLabel>>& placed) {
  SlideOntoScreen(labels, viewport.x, placed);
  std::uint32_t done = 0;  // canvases are numbered in drawing order, so their labels come in runs
  for (std::size_t i = 0; i < labels.size(); ++i) {
    if (!labels[i].keepClear || labels[i].canvas == done) continue;
    done = labels[i].canvas;
    KeepClear(labels, gauges, placed, done);
  }
}

}  // namespace render
