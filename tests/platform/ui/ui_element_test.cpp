// UI layout: anchors, pivots, scales through parents, canvas scaling, gauges and drawing order.
#include "platform/ui/ui_element.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/graphics/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_graphics.h"
#include "ui_fixture.h"

namespace {

using platform::Canvas;
using platform::CanvasSpace;
using platform::FilledImage;
using platform::GameObject;
using platform::Rect;
using platform::UiElement;
using platform::Vec2;

class UiElementTest : public testing_support::UiFixture {};

void ExpectRect(const Rect& rect, Vec2 min, Vec2 size) {
  EXPECT_NEAR(rect.min.x, min.x, 1e-3f);
  EXPECT_NEAR(rect.min.y, min.y, 1e-3f);
  EXPECT_NEAR(rect.size.x, size.x, 1e-3f);
  EXPECT_NEAR(rect.size.y, size.y, 1e-3f);
}

struct FillCase {
  float given;
  float stored;
};

TEST(FilledImage, AmountIsClampedToZeroToOne) {
  const float inf = std::numeric_limits<float>::infinity();
  for (const auto [given, stored] :
       {FillCase{-1.0f, 0.0f}, FillCase{0.0f, 0.0f}, FillCase{0.099999f, 0.099999f}, FillCase{1.0f, 1.0f},
        FillCase{1.0001f, 1.0f}, FillCase{inf, 1.0f}, FillCase{-inf, 0.0f}, FillCase{std::nanf(""), 0.0f}}) {
    FilledImage gauge;
    gauge.SetFillAmount(given);
    EXPECT_EQ(gauge.fillAmount(), stored) << "given " << given;
  }
}

TEST(FilledImage, StepsBelowZeroStopAtZero) {
  FilledImage gauge;
  gauge.SetFillAmount(0.05f);
  for (int i = 0; i < 10; ++i) gauge.SetFillAmount(gauge.fillAmount() - 0.01f);
  EXPECT_EQ(gauge.fillAmount(), 0.0f);
}

TEST_F(UiElementTest, AnchorPivotAndPositionPlaceTheRectangle) {
  GameObject& object = scene().CreateObject("Cash");
  auto& element = object.AddComponent<UiElement>();
  element.size = {200.0f, 50.0f};
  element.anchor = {1.0f, 1.0f};  // top right of the screen
  element.pivot = {1.0f, 1.0f};
  element.SetAnchoredPosition({-20.0f, -10.0f});
  ExpectRect(element.CanvasRect(kScreen), {1060.0f, 660.0f}, {200.0f, 50.0f});
  ExpectRect(*element.ScreenRect(kScreen), {1060.0f, 10.0f}, {200.0f, 50.0f});
}

TEST_F(UiElementTest, ScaleGrowsAboutThePivotAndReachesTheChildren) {
  GameObject& panel = scene().CreateObject("Panel");
  auto& panelElement = panel.AddComponent<UiElement>();
  panelElement.size = {400.0f, 400.0f};  // centred on the screen
  GameObject& button = scene().CreateObject("Button", &panel);
  auto& buttonElement = button.AddComponent<UiElement>();
  buttonElement.size = {100.0f, 100.0f};
  buttonElement.anchor = {0.0f, 0.0f};
  buttonElement.pivot = {0.0f, 0.0f};
  buttonElement.SetAnchoredPosition({40.0f, 40.0f});

  panel.transform().SetLocalScale({0.5f, 0.5f, 1.0f});
  ExpectRect(panelElement.CanvasRect(kScreen), {540.0f, 260.0f}, {200.0f, 200.0f});
  ExpectRect(buttonElement.CanvasRect(kScreen), {560.0f, 280.0f}, {50.0f, 50.0f});

  panel.transform().SetLocalScale({0.0f, 0.0f, 0.0f});
  EXPECT_EQ(buttonElement.CanvasRect(kScreen).size, Vec2(0.0f)) << "a closed panel hides its buttons";
}

TEST_F(UiElementTest, PlainObjectsBetweenElementsPassTheRectangleThrough) {
  GameObject& bar = ScreenElement("Bar", {100.0f, 100.0f}, {50.0f, 300.0f});
  GameObject& group = scene().CreateObject("Group", &bar);
  GameObject& arrow = scene().CreateObject("Arrow", &group);
  auto& element = arrow.AddComponent<UiElement>();
  element.size = {10.0f, 10.0f};
  element.anchor = {0.5f, 1.0f};
  ExpectRect(*element.ScreenRect(kScreen), {120.0f, 95.0f}, {10.0f, 10.0f});
}

struct ScaleCase {
  float matchHeight;
  Vec2 screen;
  float scale;
};

TEST_F(UiElementTest, ScreenCanvasScalesTheReferenceLayoutToTheScreen) {
  auto& canvas = scene().CreateObject("Canvas").AddComponent<Canvas>();
  canvas.referenceSize = {1000.0f, 2000.0f};
  for (const auto& [match, screen, scale] :
       {ScaleCase{0.0f, {500.0f, 4000.0f}, 0.5f}, ScaleCase{1.0f, {500.0f, 4000.0f}, 2.0f},
        ScaleCase{0.5f, {500.0f, 4000.0f}, 1.0f}, ScaleCase{0.5f, {2000.0f, 4000.0f}, 2.0f},
        ScaleCase{0.5f, {0.0f, 0.0f}, 1.0f}}) {
    canvas.matchHeight = match;
    EXPECT_NEAR(canvas.ScaleFactor(screen), scale, 1e-4f) << "match " << match << " screen " << screen.x;
  }
}

TEST_F(UiElementTest, ScreenRectIsInPixelsOfTheScaledCanvas) {
  GameObject& root = scene().CreateObject("Canvas");
  auto& canvas = root.AddComponent<Canvas>();
  canvas.referenceSize = {640.0f, 360.0f};
  GameObject& label = scene().CreateObject("Label", &root);
  auto& element = label.AddComponent<UiElement>();
  element.anchor = {0.0f, 0.0f};
  element.pivot = {0.0f, 0.0f};
  element.size = {100.0f, 20.0f};
  element.SetAnchoredPosition({10.0f, 10.0f});
  ExpectRect(element.CanvasRect(kScreen), {10.0f, 10.0f}, {100.0f, 20.0f});
  ExpectRect(*element.ScreenRect(kScreen), {20.0f, 660.0f}, {200.0f, 40.0f});
}

TEST_F(UiElementTest, WorldCanvasElementsAreNotOnTheScreen) {
  GameObject& root = scene().CreateObject("PriceCanvas");
  auto& canvas = root.AddComponent<Canvas>();
  canvas.space = CanvasSpace::World;
  canvas.size = {200.0f, 100.0f};
  GameObject& label = scene().CreateObject("Price", &root);
  label.AddComponent<UiElement>().size = {200.0f, 100.0f};
  auto& text = label.AddComponent<platform::Text>();
  // Placed after the child is made, since parenting keeps a child's world scale.
  root.transform().SetPosition({5.0f, 2.0f, 0.0f});
  root.transform().SetLocalScale({0.01f, 0.01f, 0.01f});

  EXPECT_TRUE(text.IsWorldSpace());
  EXPECT_EQ(label.GetComponent<UiElement>()->ScreenRect(kScreen), std::nullopt);
  ExpectRect(label.GetComponent<UiElement>()->CanvasRect(kScreen), {-100.0f, -50.0f}, {200.0f, 100.0f});
  const platform::Vec3 corner = canvas.CanvasToWorld({100.0f, 50.0f});
  EXPECT_NEAR(corner.x, 6.0f, 1e-5f);
  EXPECT_NEAR(corner.y, 2.5f, 1e-5f);
}

TEST_F(UiElementTest, DrawOrderFollowsCanvasOrderThenTheHierarchyAndSkipsHiddenElements) {
  GameObject& top = scene().CreateObject("Top");
  top.AddComponent<Canvas>().sortOrder = 5;
  GameObject& base = scene().CreateObject("Base");
  base.AddComponent<Canvas>();
  UiElement& overlay = scene().CreateObject("Overlay", &top).AddComponent<UiElement>();
  UiElement& first = scene().CreateObject("First", &base).AddComponent<UiElement>();
  GameObject& hidden = scene().CreateObject("Hidden", &base);
  hidden.AddComponent<UiElement>();
  hidden.SetActive(false);
  UiElement& second = scene().CreateObject("Second", &base).AddComponent<UiElement>();
  EXPECT_EQ(platform::UiDrawOrder(scene()), (std::vector<UiElement*>{&first, &second, &overlay}));
}

// The HUD of a view that another camera takes over goes with that camera: drawn and pressed only
// while it draws.
TEST_F(UiElementTest, ACanvasOfACameraShowsAndTakesPressesOnlyWhileThatCameraDraws) {
  scene().CreateObject("Main Camera").AddComponent<platform::Camera>();
  GameObject& rigView = scene().CreateObject("RigCamera");
  platform::Camera& rig = rigView.AddComponent<platform::Camera>();
  rig.priority = 10;
  rigView.SetActive(false);

  GameObject& hud = scene().CreateObject("HUD");
  hud.AddComponent<Canvas>();
  UiElement& always = scene().CreateObject("Cash", &hud).AddComponent<UiElement>();
  GameObject& rigHud = scene().CreateObject("RigHUD");
  rigHud.AddComponent<Canvas>().camera = &rig;
  GameObject& hint = scene().CreateObject("Hint", &rigHud);
  UiElement& hintElement = hint.AddComponent<UiElement>();
  hintElement.size = {4000.0f, 4000.0f};
  hint.AddComponent<platform::Button>();
  const Vec2 screen{1280.0f, 720.0f};

  EXPECT_EQ(platform::UiDrawOrder(scene()), std::vector<UiElement*>{&always}) << "the main camera draws";
  EXPECT_EQ(platform::PressTarget(scene(), {640.0f, 360.0f}, screen), nullptr);
  rigView.SetActive(true);
  EXPECT_EQ(platform::UiDrawOrder(scene()), (std::vector<UiElement*>{&always, &hintElement}));
  EXPECT_EQ(platform::PressTarget(scene(), {640.0f, 360.0f}, screen), &hintElement);
  rigView.SetActive(false);
  EXPECT_EQ(platform::UiDrawOrder(scene()), std::vector<UiElement*>{&always}) << "gone with the view";
}

TEST_F(UiElementTest, AnchoredPositionIsTheLocalPositionAndKeepsDepth) {
  GameObject& arrow = scene().CreateObject("Arrow");
  auto& element = arrow.AddComponent<UiElement>();
  arrow.transform().SetLocalPosition({1.0f, 2.0f, 3.0f});
  EXPECT_EQ(element.anchoredPosition(), Vec2(1.0f, 2.0f));
  element.SetAnchoredPosition({44.0f, 358.0f});
  EXPECT_EQ(arrow.transform().localPosition(), platform::Vec3(44.0f, 358.0f, 3.0f));
}

}  // namespace
