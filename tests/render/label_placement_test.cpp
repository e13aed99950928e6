// Settling labels on a small screen, by rectangles alone: a label over a figure kept in sight steps
// off it the shorter way, the lines of one canvas move as one, and a label that would still be cut
// at an edge is left out with its canvas rather than drawn in part.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "pixel_rect_checks.h"
#include "render/label_placement.h"

namespace render {
namespace {

using testing::Describe;

constexpr glm::vec2 kSmallScreen{200.0f, 100.0f};

// A label of `size` centred on `point`, on `canvas`.
struct LabelAt {
  glm::vec2 point;
  glm::vec2 size;
  std::uint32_t canvas;
};

struct SettleCase {
  std::string what;
  std::vector<LabelAt> labels;
  std::vector<PixelRect> figures;
  // Where each label's top left ends up, or nullopt when it is left out.
  std::vector<std::optional<glm::vec2>> expected;
};

std::vector<std::optional<PlacedLabel>> Settle(const SettleCase& c) {
  std::vector<WorldLabel> labels;
  std::vector<std::optional<PlacedLabel>> placed;
  for (const LabelAt& at : c.labels) {
    WorldLabel& label = labels.emplace_back();
    label.canvas = at.canvas;
    placed.push_back(PlacedLabel{PixelRect{at.point - 0.5f * at.size, at.size}, at.size.y});
  }
  const std::vector<PixelRect> gauges;
  SettleLabels(labels, LabelObstacles{gauges, c.figures}, kSmallScreen, placed);
  return placed;
}

// A worker 20 px wide standing from y 40 (head) to 80 (feet) in the middle of the screen.
const PixelRect kWorker{{90.0f, 40.0f}, {20.0f, 40.0f}};

TEST(LabelPlacement, SettlesLabelsClearOfFiguresAndWholeOnTheScreen) {
  const std::vector<SettleCase> cases = {
      {"a label clear of everything stays", {{{50, 50}, {20, 10}, 1}}, {kWorker}, {glm::vec2(40, 45)}},
      {"a price at head height lifts over the worker, a gap of a tenth of its line above his head",
       {{{100, 45}, {40, 10}, 1}},
       {kWorker},
       {glm::vec2(80, 29)}},
      {"a sign at his feet drops below them", {{{100, 76}, {40, 10}, 1}}, {kWorker}, {glm::vec2(80, 81)}},
      {"the two lines of a pad's label lift together",
       {{{100, 44}, {40, 10}, 2}, {{100, 54}, {60, 8}, 2}},
       {kWorker},
       {glm::vec2(80, 20), glm::vec2(70, 31)}},
      {"a label whose point is on the screen slides in at the top",
       {{{50, 2}, {20, 10}, 1}},
       {},
       {glm::vec2(40, 0)}},
      {"a label whose point is off the side is left out, not cut",
       {{{-4, 50}, {30, 10}, 1}},
       {},
       {std::nullopt}},
      {"a label lifted off the top of the screen is left out with its canvas's other line",
       {{{100, 8}, {40, 10}, 3}, {{100, 18}, {40, 10}, 3}},
       {PixelRect{{90, 5}, {20, 75}}},
       {std::nullopt, std::nullopt}},
      {"another canvas beside a left out one is drawn",
       {{{-4, 50}, {30, 10}, 1}, {{150, 50}, {30, 10}, 2}},
       {},
       {std::nullopt, glm::vec2(135, 45)}},
  };
  for (const SettleCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::optional<PlacedLabel>> placed = Settle(c);
    ASSERT_EQ(placed.size(), c.expected.size());
    for (std::size_t i = 0; i < placed.size(); ++i) {
      ASSERT_EQ(placed[i].has_value(), c.expected[i].has_value())
          << "label " << i << (placed[i] ? " at " + Describe(placed[i]->rect) : std::string(" left out"));
      if (!placed[i]) continue;
      EXPECT_NEAR(placed[i]->rect.topLeft.x, c.expected[i]->x, 0.01f) << "label " << i;
      EXPECT_NEAR(placed[i]->rect.topLeft.y, c.expected[i]->y, 0.01f) << "label " << i;
    }
  }
}

}  // namespace
}  // namespace render
