#include "render/label_placement.h"

#include <algorithm>
#include <cstddef>

namespace render {
namespace {

// Rises are tried this many times; each clears one more thing in the way.
constexpr int kMostRises = 8;
// Pixels kept between a label slid in and one that made way for it.
constexpr float kSlideGap = 1.0f;
// Space left between a risen label and what it cleared, as a share of its line height.
constexpr float kRiseGap = 0.1f;
// A label may reach this far past an edge and still count as whole: rounding, not cutting.
constexpr float kEdgeTolerance = 0.5f;

using Placed = std::vector<std::optional<PlacedLabel>>;

bool Overlap(const PixelRect& a, const PixelRect& b) {
  return a.topLeft.x < b.topLeft.x + b.size.x && b.topLeft.x < a.topLeft.x + a.size.x &&
         a.topLeft.y < b.topLeft.y + b.size.y && b.topLeft.y < a.topLeft.y + a.size.y;
}

// Labels of one canvas move together; a label on canvas 0 is a canvas of its own.
bool SameCanvas(const std::vector<WorldLabel>& labels, std::size_t a, std::size_t b) {
  return a == b || (labels[a].canvas != 0 && labels[a].canvas == labels[b].canvas);
}

// Whether `i` is the first label of its canvas, so a walk over the labels meets each canvas once.
bool FirstOfCanvas(const std::vector<WorldLabel>& labels, std::size_t i) {
  for (std::size_t j = 0; j < i; ++j)
    if (SameCanvas(labels, i, j)) return false;
  return true;
}

// How far a label whose point is on the screen must move to be whole along one axis (+ right or
// down); 0 for one that is whole that way or whose point is off the screen that way.
float ShiftOntoScreen(float start, float size, float point, float extent) {
  if (point < 0.0f || point > extent) return 0.0f;
  if (start < 0.0f) return -start;
  return std::min(extent - (start + size), 0.0f);
}

void MoveCanvas(const std::vector<WorldLabel>& labels, std::size_t of, glm::vec2 by, Placed& placed) {
  for (std::size_t i = 0; i < labels.size(); ++i)
    if (SameCanvas(labels, of, i) && placed[i]) placed[i]->rect.topLeft += by;
}

// Slides each label onto the screen; a label that it then comes to cover, and was clear of, makes
// way along with its canvas by as much, so a sign at the edge and the pad beside it both read.
void SlideOntoScreen(const std::vector<WorldLabel>& labels, glm::vec2 viewport, Placed& placed) {
  for (std::size_t i = 0; i < labels.size(); ++i) {
    if (!placed[i]) continue;
    PixelRect& rect = placed[i]->rect;
    const glm::vec2 point = rect.topLeft + glm::vec2(labels[i].pivotX, 0.5f) * rect.size;
    const glm::vec2 shift(ShiftOntoScreen(rect.topLeft.x, rect.size.x, point.x, viewport.x),
                          ShiftOntoScreen(rect.topLeft.y, rect.size.y, point.y, viewport.y));
    if (shift == glm::vec2(0.0f)) continue;
    const PixelRect before = rect;
    rect.topLeft += shift;
    if (shift.x == 0.0f) continue;
    for (std::size_t j = 0; j < labels.size(); ++j) {
      if (!placed[j] || SameCanvas(labels, i, j)) continue;
      const PixelRect& other = placed[j]->rect;
      if (!Overlap(rect, other) || Overlap(before, other)) continue;
      const float way = shift.x > 0.0f ? rect.topLeft.x + rect.size.x + kSlideGap - other.topLeft.x
                                       : rect.topLeft.x - kSlideGap - (other.topLeft.x + other.size.x);
      MoveCanvas(labels, j, glm::vec2(way, 0.0f), placed);
    }
  }
}

// The rectangle round every placed label of one canvas, and the tallest line in it.
struct CanvasExtent {
  PixelRect bounds;
  float lineHeight;
};

std::optional<CanvasExtent> CanvasBounds(const std::vector<WorldLabel>& labels, const Placed& placed,
                                         std::size_t of) {
  std::optional<CanvasExtent> extent;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    if (!SameCanvas(labels, of, i) || !placed[i]) continue;
    const PixelRect& rect = placed[i]->rect;
    if (!extent) {
      extent = CanvasExtent{rect, placed[i]->lineHeight};
      continue;
    }
    const glm::vec2 low = glm::min(extent->bounds.topLeft, rect.topLeft);
    const glm::vec2 high = glm::max(extent->bounds.topLeft + extent->bounds.size, rect.topLeft + rect.size);
    extent->bounds = PixelRect{low, high - low};
    extent->lineHeight = std::max(extent->lineHeight, placed[i]->lineHeight);
  }
  return extent;
}

// How far up `bounds` must go to clear the first of `others` in its way, or 0.
float RiseAbove(const PixelRect& bounds, float gap, const std::vector<PixelRect>& others) {
  for (const PixelRect& other : others)
    if (Overlap(bounds, other)) return bounds.topLeft.y + bounds.size.y - other.topLeft.y + gap;
  return 0.0f;
}

// Raises one canvas until `inTheWay` finds nothing more to clear.
template <class InTheWay>
void RiseUntilClear(const std::vector<WorldLabel>& labels, Placed& placed, std::size_t of,
                    InTheWay inTheWay) {
  for (int attempt = 0; attempt < kMostRises; ++attempt) {
    const std::optional<CanvasExtent> extent = CanvasBounds(labels, placed, of);
    if (!extent) return;
    const float up = inTheWay(extent->bounds, kRiseGap * extent->lineHeight);
    if (up <= 0.0f) return;
    MoveCanvas(labels, of, glm::vec2(0.0f, -up), placed);
  }
}

// A canvas over a figure moves the shorter way off it, above its head or below its feet, so a pad's
// price hung at head height lifts over the worker on the pad and a sign low on the ground drops
// under him.
void StepOffFigures(const std::vector<WorldLabel>& labels, const std::vector<PixelRect>& figures,
                    Placed& placed, std::size_t of) {
  for (int attempt = 0; attempt < kMostRises; ++attempt) {
    const std::optional<CanvasExtent> extent = CanvasBounds(labels, placed, of);
    if (!extent) return;
    const PixelRect& bounds = extent->bounds;
    const auto figure = std::find_if(figures.begin(), figures.end(),
                                     [&](const PixelRect& rect) { return Overlap(bounds, rect); });
    if (figure == figures.end()) return;
    const float gap = kRiseGap * extent->lineHeight;
    const float up = bounds.topLeft.y + bounds.size.y - figure->topLeft.y + gap;
    const float down = figure->topLeft.y + figure->size.y - bounds.topLeft.y + gap;
    MoveCanvas(labels, of, glm::vec2(0.0f, up <= down ? -up : down), placed);
  }
}

// A keep-clear canvas rises above the other labels and the world gauges.
void KeepClear(const std::vector<WorldLabel>& labels, const std::vector<PixelRect>& gauges, Placed& placed,
               std::size_t of) {
  std::vector<PixelRect> others;
  RiseUntilClear(labels, placed, of, [&](const PixelRect& bounds, float gap) {
    others.clear();
    for (std::size_t i = 0; i < labels.size(); ++i)
      if (!SameCanvas(labels, of, i) && placed[i]) others.push_back(placed[i]->rect);
    if (const float up = RiseAbove(bounds, gap, others); up > 0.0f) return up;
    return RiseAbove(bounds, gap, gauges);
  });
}

bool Whole(const PixelRect& rect, glm::vec2 viewport) {
  return rect.topLeft.x >= -kEdgeTolerance && rect.topLeft.y >= -kEdgeTolerance &&
         rect.topLeft.x + rect.size.x <= viewport.x + kEdgeTolerance &&
         rect.topLeft.y + rect.size.y <= viewport.y + kEdgeTolerance;
}

// A canvas with any label not whole on the screen is left out altogether.
void LeaveOutCut(const std::vector<WorldLabel>& labels, glm::vec2 viewport, Placed& placed) {
  for (std::size_t i = 0; i < labels.size(); ++i) {
    if (!placed[i] || Whole(placed[i]->rect, viewport)) continue;
    for (std::size_t j = 0; j < labels.size(); ++j)
      if (SameCanvas(labels, i, j)) placed[j].reset();
  }
}

}  // namespace

void SettleLabels(const std::vector<WorldLabel>& labels, const LabelObstacles& obstacles, glm::vec2 viewport,
                  Placed& placed) {
  SlideOntoScreen(labels, viewport, placed);
  for (std::size_t i = 0; i < labels.size(); ++i)
    if (FirstOfCanvas(labels, i)) StepOffFigures(labels, obstacles.figures, placed, i);
  for (std::size_t i = 0; i < labels.size(); ++i)
    if (labels[i].keepClear && FirstOfCanvas(labels, i)) KeepClear(labels, obstacles.gauges, placed, i);
  LeaveOutCut(labels, viewport, placed);
}

}  // namespace render
