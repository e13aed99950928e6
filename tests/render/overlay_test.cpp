// Screen-space drawing: where layouts land, text pixels inside their box, bars filled to their
// amount in each direction, the joystick's knob, world labels over their anchor.
#include <gtest/gtest.h>

#include "render/overlay_pass.h"
#include "render_fixture.h"

namespace render {
namespace {

using testing::Brightness;
using testing::CountPixels;
using testing::Frame;
using testing::SharedRenderer;

constexpr glm::ivec2 kOverlaySize{400, 300};
constexpr glm::vec4 kGreen{0.0f, 1.0f, 0.0f, 1.0f};
constexpr glm::vec4 kMagenta{1.0f, 0.0f, 1.0f, 1.0f};

bool IsGreen(glm::u8vec4 p) {
  return p.g > 128 && p.r < 100 && p.b < 100;
}
bool IsMagenta(glm::u8vec4 p) {
  return p.r > 128 && p.b > 128 && p.g < 100;
}
// The mean of the three channels must exceed 60, so the faintest edge pixels of smoothed glyphs
// are not counted.
bool IsLit(glm::u8vec4 p) {
  return Brightness(p) > 60;
}

TEST(ResolveLayout, PlacesThePivotOnTheAnchorPlusOffset) {
  const struct {
    UiLayout layout;
    float scale;
    glm::vec2 topLeft;
    glm::vec2 size;
  } kCases[] = {
      {{{0.0f, 0.0f}, {0.0f, 0.0f}, {10.0f, 20.0f}, {100.0f, 50.0f}}, 1.0f, {10.0f, 20.0f}, {100.0f, 50.0f}},
      {{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {100.0f, 50.0f}}, 1.0f, {150.0f, 125.0f}, {100.0f, 50.0f}},
      {{{1.0f, 1.0f}, {1.0f, 1.0f}, {-5.0f, -5.0f}, {100.0f, 50.0f}},
       2.0f,
       {190.0f, 190.0f},
       {200.0f, 100.0f}},
      {{{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 16.0f}, {40.0f, 10.0f}}, 0.5f, {190.0f, 8.0f}, {20.0f, 5.0f}},
  };
  // The top left is anchor * screen + offset * scale - pivot * size * scale. In the third case x
  // is 400 - 10 - 200 = 190 and y is 300 - 10 - 100 = 190. The expected values are exact in
  // floating point, so plain equality works.
  for (const auto& c : kCases) {
    const PixelRect rect = ResolveLayout(c.layout, {400.0f, 300.0f}, c.scale);
    EXPECT_EQ(rect.topLeft, c.topLeft);
    EXPECT_EQ(rect.size, c.size);
  }
}

TEST(Overlay, TextPixelsStayInsideTheLabelsBox) {
  DrawList list = Frame(kOverlaySize);
  UiText text;
  text.text = "CASH 250";
  text.layout.anchor = {0.5f, 0.5f};
  text.size = 40.0f;
  list.ui.push_back(text);
  const Image image = SharedRenderer().Render(list);

  const glm::ivec2 extent(SharedRenderer().GetRenderer().MeasureText(text.text, text.size));
  const glm::ivec2 margin(3);
  const glm::ivec2 from = kOverlaySize / 2 - extent / 2 - margin;
  const glm::ivec2 to = kOverlaySize / 2 + extent / 2 + margin;
  const int inside = CountPixels(image, from, to, IsLit);
  EXPECT_GT(extent.x, 4 * extent.y / 2);  // eight glyphs are wider than two lines are high
  EXPECT_GT(inside, extent.x * extent.y / 8);
  EXPECT_EQ(CountPixels(image, {0, 0}, kOverlaySize, IsLit), inside);
}

TEST(Overlay, AnOutlineDarkensAroundTheGlyphs) {
  DrawList list = Frame(kOverlaySize);
  list.environment.clearColour = glm::vec4(0.5f, 0.5f, 0.5f, 1.0f);
  UiText text;
  text.text = "OO";
  text.layout.anchor = {0.5f, 0.5f};
  text.size = 60.0f;
  const auto darkPixels = [&](float outlineAlpha) {
    text.outlineColour = {0.0f, 0.0f, 0.0f, outlineAlpha};
    list.ui = {text};
    return CountPixels(SharedRenderer().Render(list), {0, 0}, kOverlaySize,
                       [](glm::u8vec4 p) { return Brightness(p) < 40; });
  };
  EXPECT_EQ(darkPixels(0.0f), 0);
  EXPECT_GT(darkPixels(1.0f), 100);
}

// Along the fill direction, the filled share of the bar's pixels matches its amount.
TEST(Overlay, AFilledBarCoversItsAmountFromTheStartOfItsDirection) {
  const glm::vec2 barSize(200.0f, 100.0f);
  for (const FillDirection direction : {FillDirection::LeftToRight, FillDirection::RightToLeft,
                                        FillDirection::BottomToTop, FillDirection::TopToBottom}) {
    for (const float amount : {0.0f, 0.25f, 0.6f, 1.0f}) {
      DrawList list = Frame(kOverlaySize);
      UiFilledImage bar;
      bar.layout = UiLayout{{0.0f, 0.0f}, {0.0f, 0.0f}, {100.0f, 100.0f}, barSize};
      bar.amount = amount;
      bar.direction = direction;
      bar.colour = kGreen;
      bar.backgroundColour = kMagenta;
      list.ui = {bar};
      const Image image = SharedRenderer().Render(list);
      const glm::ivec2 from(100, 100), to(300, 200);
      const int green = CountPixels(image, from, to, IsGreen);
      const int magenta = CountPixels(image, from, to, IsMagenta);
      const double filled = static_cast<double>(green) / static_cast<double>(green + magenta);
      EXPECT_NEAR(filled, amount, 0.015) << static_cast<int>(direction) << " " << amount;

      // The fill starts where its direction says: the first row or column of the bar is filled.
      const glm::ivec2 start = direction == FillDirection::LeftToRight   ? glm::ivec2(101, 150)
                               : direction == FillDirection::RightToLeft ? glm::ivec2(298, 150)
                               : direction == FillDirection::BottomToTop ? glm::ivec2(200, 198)
                                                                         : glm::ivec2(200, 101);
      if (amount > 0.0f) {
        EXPECT_TRUE(IsGreen(image.Pixel(start.x, start.y))) << static_cast<int>(direction);
      }
    }
  }
}

TEST(Overlay, ARadialGaugeFillsClockwiseFromTwelveOClock) {
  DrawList list = Frame(kOverlaySize);
  UiFilledImage gauge;
  gauge.layout = UiLayout{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {200.0f, 200.0f}};
  gauge.amount = 0.25f;
  gauge.direction = FillDirection::Radial;
  gauge.colour = kGreen;
  gauge.backgroundColour = kMagenta;
  list.ui = {gauge};
  const Image image = SharedRenderer().Render(list);
  const glm::ivec2 c = kOverlaySize / 2;
  EXPECT_TRUE(IsGreen(image.Pixel(c.x + 50, c.y - 50)));    // upper right
  EXPECT_TRUE(IsMagenta(image.Pixel(c.x + 50, c.y + 50)));  // lower right
  EXPECT_TRUE(IsMagenta(image.Pixel(c.x - 50, c.y - 50)));  // upper left
}

TEST(Overlay, TheJoystickKnobFollowsTheDirectionWithUpOnTheScreen) {
  DrawList list = Frame(kOverlaySize);
  UiJoystick stick;
  stick.centre = glm::vec2(kOverlaySize) / 2.0f;
  stick.radius = 80.0f;
  stick.direction = {1.0f, 1.0f};  // longer than 1: held at the rim
  stick.baseColour = {1.0f, 1.0f, 1.0f, 0.2f};
  stick.knobColour = {1.0f, 1.0f, 1.0f, 1.0f};
  list.ui = {stick};
  const Image image = SharedRenderer().Render(list);
  // The knob's centre, found as the centroid of its bright pixels: up and to the right, at the rim.
  glm::vec2 sum(0.0f);
  int count = 0;
  for (int y = 0; y < kOverlaySize.y; ++y) {
    for (int x = 0; x < kOverlaySize.x; ++x) {
      if (Brightness(image.Pixel(x, y)) > 200) {
        sum += glm::vec2(x, y);
        ++count;
      }
    }
  }
  ASSERT_GT(count, 500);
  const glm::vec2 offset = sum / static_cast<float>(count) - glm::vec2(kOverlaySize) / 2.0f;
  const float reach = stick.radius * 0.55f;  // the knob stays inside the ring
  EXPECT_NEAR(offset.x, reach * 0.7071f, 2.0f);
  EXPECT_NEAR(offset.y, -reach * 0.7071f, 2.0f);
}

TEST(Overlay, AWorldLabelIsDrawnAroundItsProjectedPosition) {
  DrawList list = Frame(kOverlaySize, {0.0f, 0.0f, -10.0f});
  WorldLabel label;
  label.text = "PUMP";
  label.position = {2.0f, 1.0f, 0.0f};
  label.size = 1.0f;
  list.labels = {label};
  const Image image = SharedRenderer().Render(list);

  const glm::mat4 viewProjection = list.camera.Projection() * list.camera.View();
  const glm::vec4 clip = viewProjection * glm::vec4(label.position, 1.0f);
  const glm::ivec2 centre((clip.x / clip.w * 0.5f + 0.5f) * kOverlaySize.x,
                          (0.5f - clip.y / clip.w * 0.5f) * kOverlaySize.y);
  const int near = CountPixels(image, centre - glm::ivec2(50, 20), centre + glm::ivec2(50, 20), IsLit);
  EXPECT_GT(near, 200);
  EXPECT_EQ(CountPixels(image, {0, 0}, kOverlaySize, IsLit), near);
}

// A label whose point is near a side but whose text would run off it slides in far enough that its
// outline, not only its letters, stays on the screen.
TEST(Overlay, AWorldLabelSlidInFromASideKeepsItsOutlineOnTheScreen) {
  const glm::ivec2 size = kOverlaySize;
  for (const int pointX : {6, size.x - 7}) {
    SCOPED_TRACE(pointX);
    DrawList list = Frame(size, {0.0f, 0.0f, -10.0f});
    list.environment.clearColour = glm::vec4(0.5f, 0.5f, 0.5f, 1.0f);
    const glm::mat4 viewProjection = list.camera.Projection() * list.camera.View();
    // The world x at which a point at the middle of the screen's height lands on column pointX.
    const auto column = [&](float x) {
      const glm::vec4 clip = viewProjection * glm::vec4(x, 0.0f, 0.0f, 1.0f);
      return (clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(size.x);
    };
    // Halving the span that holds it; column() runs one way across the screen.
    float from = -50.0f, to = 50.0f;
    const bool rising = column(to) > column(from);
    for (int step = 0; step < 60; ++step) {
      const float middle = 0.5f * (from + to);
      if ((column(middle) < static_cast<float>(pointX)) == rising)
        from = middle;
      else
        to = middle;
    }
    WorldLabel label;
    label.text = "FUEL STATION";
    label.position = {from, 0.0f, 0.0f};
    label.size = 1.0f;
    label.outlineColour = {0.0f, 0.0f, 0.0f, 1.0f};
    list.labels = {label};
    const Image image = SharedRenderer().Render(list);
    const auto dark = [](glm::u8vec4 p) { return Brightness(p) < 100; };
    EXPECT_GT(CountPixels(image, {0, 0}, size, dark), 100);  // drawn, not left out
    EXPECT_EQ(CountPixels(image, {0, 0}, {1, size.y}, dark), 0);
    EXPECT_EQ(CountPixels(image, {size.x - 1, 0}, size, dark), 0);
  }
}

TEST(Overlay, LaterItemsDrawOverEarlierOnes) {
  DrawList list = Frame(kOverlaySize);
  UiPanel under;
  under.layout = UiLayout{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {100.0f, 100.0f}};
  under.colour = kGreen;
  UiPanel over = under;
  over.colour = kMagenta;
  over.layout.size = {50.0f, 50.0f};
  list.ui = {under, over};
  const Image image = SharedRenderer().Render(list);
  EXPECT_TRUE(IsMagenta(image.Pixel(kOverlaySize.x / 2, kOverlaySize.y / 2)));
  EXPECT_TRUE(IsGreen(image.Pixel(kOverlaySize.x / 2 + 40, kOverlaySize.y / 2)));
}

}  // namespace
}  // namespace render
