// Layout of UI rectangles through their parents up to the canvas.
#include "platform/ui/ui_element.h"
#include "platform/core/portable_math.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/scene/scene_query.h"

namespace platform {
namespace {

struct Layout {
  Rect rect;
  Vec2 scale{1.0f};
};

// A rectangle from two corners in any order: a negative scale mirrors, it does not break.
Rect Spanning(Vec2 a, Vec2 b) {
  return {glm::min(a, b), glm::abs(b - a)};
}

Layout LayoutOf(const GameObject& object, Vec2 screenSize) {
  if (const auto* canvas = object.GetComponent<Canvas>()) return {canvas->RootRect(screenSize), Vec2(1.0f)};
  const GameObject* parent = object.parentObject();
  const Layout outer =
      parent ? LayoutOf(*parent, screenSize) : Layout{Rect{Vec2(0.0f), screenSize}, Vec2(1.0f)};
  const auto* element = object.GetComponent<UiElement>();
  // Plain objects between UI elements pass their parent's rectangle through.
  if (!element) return outer;

  const Vec2 anchorPoint = outer.rect.min + element->anchor * outer.rect.size;
  const Vec2 pivotPoint = anchorPoint + element->anchoredPosition() * outer.scale;
  const Vec2 scale = outer.scale * Vec2(object.transform().localScale());
  const Vec2 size = element->size * scale;
  const Vec2 min = pivotPoint - element->pivot * size;
  return {Spanning(min, min + size), scale};
}

}  // namespace

float Canvas::ScaleFactor(Vec2 screenSize) const {
  if (space == CanvasSpace::World) return 1.0f;
  if (referenceSize.x <= 0.0f || referenceSize.y <= 0.0f || screenSize.x <= 0.0f || screenSize.y <= 0.0f) {
    return 1.0f;
  }
  const float match = std::clamp(matchHeight, 0.0f, 1.0f);
  const float widthScale = portable::Log(screenSize.x / referenceSize.x);
  const float heightScale = portable::Log(screenSize.y / referenceSize.y);
  return portable::Exp(widthScale + (heightScale - widthScale) * match);
}

Rect Canvas::RootRect(Vec2 screenSize) const {
  if (space == CanvasSpace::World) return {-size * 0.5f, size};
  return {Vec2(0.0f), screenSize / ScaleFactor(screenSize)};
}

Vec3 Canvas::CanvasToWorld(Vec2 point) const {
  return transform().TransformPoint(Vec3(point, 0.0f));
}

bool Canvas::IsShown() const {
  const Camera* owner = camera.Get();
  return !owner || owner == Camera::Active(scene());
}

Vec2 UiElement::anchoredPosition() const {
  return Vec2(transform().localPosition());
}

void UiElement::SetAnchoredPosition(Vec2 position) {
  transform().SetLocalPosition(Vec3(position, transform().localPosition().z));
}

Canvas* UiElement::canvas() const {
  return gameObject().GetComponentInParent<Canvas>();
}

bool UiElement::IsOnScreen() const {
  const Canvas* root = canvas();
  return !root || root->space == CanvasSpace::Screen;
}

Rect UiElement::CanvasRect(Vec2 screenSize) const {
  return LayoutOf(gameObject(), screenSize).rect;
}

std::optional<Rect> UiElement::ScreenRect(Vec2 screenSize) const {
  if (!IsOnScreen()) return std::nullopt;
  const Canvas* root = canvas();
  const float scale = root ? root->ScaleFactor(screenSize) : 1.0f;
  const Rect rect = CanvasRect(screenSize);
  const auto toScreen = [&](Vec2 p) { return Vec2(p.x * scale, screenSize.y - p.y * scale); };
  return Spanning(toScreen(rect.min), toScreen(rect.max()));
}

std::vector<UiElement*> UiDrawOrder(const Scene& scene) {
  std::vector<UiElement*> elements = FindLiveComponents<UiElement>(scene);
  std::erase_if(elements, [](const UiElement* element) {
    const Canvas* root = element->canvas();
    return root && !root->IsShown();
  });
  const auto order = [](const UiElement* element) {
    const Canvas* root = element->canvas();
    return root ? root->sortOrder : 0;
  };
  std::stable_sort(elements.begin(), elements.end(),
                   [&](const UiElement* a, const UiElement* b) { return order(a) < order(b); });
  return elements;
}

}  // namespace platform
