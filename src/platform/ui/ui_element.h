// The ui part owns the user interface: canvases and rectangles, labels and images, buttons, the floating
// joystick and the routing of pointer contacts to them.
//
// Rectangles of the user interface and the canvases they sit on.
//
// A Canvas is the root of a UI tree. A screen canvas covers the screen and scales its units so a
// layout made for `referenceSize` fits any screen; a world canvas is a flat rectangle in the scene
// (labels and gauges above stations), placed by its object's transform.
//
// A UiElement is a rectangle in its parent's: its object's local position (x, y) is the offset of
// its pivot from the anchor point in the parent's rectangle, and its object's local scale scales
// it (and its children) about its pivot, so position and scale tweens move and grow UI like any
// other object. Canvas units have y up, with (0, 0) at the bottom left of the canvas. Whether an
// element shows is whether its object is active.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/enum_names.h"
#include "platform/core/field_flags.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/graphics/camera.h"

namespace platform {

class Scene;

struct Rect {
  Vec2 min{0.0f};
  Vec2 size{0.0f};

  Vec2 max() const { return min + size; }
  Vec2 centre() const { return min + size * 0.5f; }
  bool Contains(Vec2 point) const {
    return point.x >= min.x && point.y >= min.y && point.x <= min.x + size.x && point.y <= min.y + size.y;
  }
};

enum class CanvasSpace { Screen, World };
constexpr std::array<EnumName<CanvasSpace>, 2> EnumNames(CanvasSpace) {
  return {{{"Screen", CanvasSpace::Screen}, {"World", CanvasSpace::World}}};
}

class Canvas : public Behaviour<Canvas> {
 public:
  static constexpr std::string_view kTypeName = "Canvas";

  CanvasSpace space = CanvasSpace::Screen;
  // Screen canvases: the layout size, and how the scale follows the screen: 0 keeps the width,
  // 1 the height, between them a geometric blend (portrait and landscape screens both fit).
  Vec2 referenceSize{1080.0f, 1920.0f};
  float matchHeight = 0.5f;
  // World canvases: the rectangle's size in canvas units, centred on the object; the object's
  // scale turns units into world lengths.
  Vec2 size{100.0f, 100.0f};
  // Canvases with a higher order draw over (and take presses before) lower ones.
  int sortOrder = 0;
  // The HUD of one view: a canvas that belongs to a camera shows, and takes presses, only while
  // that camera draws, so it goes with the view it explains. None: shown whichever camera draws.
  Ref<Camera> camera;
  // World canvases that go about with someone (a counter over a worker's head): on the screen their
  // texts rise clear of the other world labels and gauges they would cover, rather than sit on them.
  bool keepClear = false;

  template <class V>
  void Fields(V& v) {
    v("space", space);
    v("referenceSize", referenceSize);
    v("matchHeight", matchHeight);
    v("size", size);
    v("sortOrder", sortOrder);
    v("camera", camera);
    v("keepClear", keepClear, FieldFlag::Presentation);
  }

  // Screen pixels per canvas unit (1 for world canvases).
  float ScaleFactor(Vec2 screenSize) const;
  // The canvas's own rectangle in canvas units.
  Rect RootRect(Vec2 screenSize) const;
  // A point of the canvas plane in the world (world canvases).
  Vec3 CanvasToWorld(Vec2 point) const;
  // Whether its elements show now: it has no camera, or its camera is the one that draws.
  bool IsShown() const;
};

class UiElement : public Behaviour<UiElement> {
 public:
  static constexpr std::string_view kTypeName = "UiElement";

  // Where in the parent's rectangle the element hangs, (0, 0) bottom left to (1, 1) top right.
  Vec2 anchor{0.5f};
  // Which point of the element sits at the anchored position, in the same terms.
  Vec2 pivot{0.5f};
  Vec2 size{100.0f};

  template <class V>
  void Fields(V& v) {
    v("anchor", anchor);
    v("pivot", pivot);
    v("size", size);
  }

  Vec2 anchoredPosition() const;
  void SetAnchoredPosition(Vec2 position);

  // The nearest canvas on this object or above; none means a screen canvas at one pixel per unit.
  Canvas* canvas() const;
  bool IsOnScreen() const;

  // The element's rectangle in its canvas's units, with its own and its parents' scales applied.
  Rect CanvasRect(Vec2 screenSize) const;
  // For a screen element, its rectangle in screen pixels with (0, 0) top left and y down, the
  // terms of pointer positions; nullopt for a world element.
  std::optional<Rect> ScreenRect(Vec2 screenSize) const;
};

// Live elements of shown canvases in drawing order: canvases by sort order, and within one canvas
// parents before children, siblings in order. The last one drawn at a point is the one on top.
std::vector<UiElement*> UiDrawOrder(const Scene& scene);

}  // namespace platform
