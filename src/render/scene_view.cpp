// Reads the scene through const access and the components' read-only accessors only (a renderer's
// sharedMaterial, never material(), which would make a copy). A walk down the live hierarchy finds
// what there is to draw and hands the nearest animator and canvas down; what it found is kept until
// the scene's structure stamp changes, so a frame in which nothing came, went or switched on or off
// reads only the renderers, elements and their transforms, not every object and component.
#include "render/scene_view.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <numbers>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/graphics/animator.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/material.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/joystick.h"
#include "platform/ui/ui_element.h"
#include "platform/ui/ui_graphics.h"

namespace render {
namespace {

// Keywords that switch a standard material to alpha blending.
constexpr std::array<std::string_view, 2> kBlendKeywords{"_ALPHABLEND_ON", "_ALPHAPREMULTIPLY_ON"};

// Scene files and code set shader properties as ints or floats alike.
std::optional<float> NumberProperty(const platform::Material& material, std::string_view name) {
  if (const auto found = material.floats().find(name); found != material.floats().end()) return found->second;
  if (const auto found = material.ints().find(name); found != material.ints().end())
    return static_cast<float>(found->second);
  return std::nullopt;
}

Material ToMaterial(const platform::Material& source) {
  Material material;
  material.colour = source.color;
  material.renderQueue = source.renderQueue;
  // Most of a site's materials are a colour alone.
  if (source.floats().empty() && source.ints().empty() && source.keywords().empty()) {
    material.transparent = source.color.a < 1.0f;
    return material;
  }
  material.depthWrite = NumberProperty(source, "_ZWrite").value_or(1.0f) != 0.0f;
  const bool blendKeyword =
      std::any_of(kBlendKeywords.begin(), kBlendKeywords.end(),
                  [&](std::string_view keyword) { return source.IsKeywordEnabled(keyword); });
  // A destination factor other than zero keeps some of what is behind: that is blending.
  material.transparent =
      blendKeyword || NumberProperty(source, "_DstBlend").value_or(0.0f) != 0.0f || source.color.a < 1.0f;
  if (const auto fill = NumberProperty(source, "_FillAmount"))
    material.fillAmount = std::clamp(*fill, 0.0f, 1.0f);
  return material;
}

void SetCamera(const platform::Scene& scene, glm::ivec2 viewport, DrawList& list) {
  list.camera.viewport = viewport;
  const platform::Camera* camera = platform::Camera::Active(scene);
  if (!camera) return;
  const float aspect = static_cast<float>(viewport.x) / static_cast<float>(std::max(viewport.y, 1));
  list.camera.position = camera->ViewPosition(aspect);
  list.camera.rotation = camera->ViewRotation(aspect);
  list.camera.verticalFovDegrees = camera->VerticalFieldOfView();
  list.camera.nearPlane = std::max(camera->nearClip, 1e-4f);
  list.camera.farPlane = std::max(camera->farClip, list.camera.nearPlane * 2.0f);
  list.environment.clearColour = glm::vec4(glm::vec3(camera->backgroundColor), 1.0f);
}

template <class T>
const T* LiveComponent(const platform::GameObject& object) {
  const T* component = object.GetComponent<T>();
  return component && component->isActiveAndEnabled() ? component : nullptr;
}

float AlignmentPivot(platform::TextAlignment alignment) {
  switch (alignment) {
    case platform::TextAlignment::Left:
      return 0.0f;
    case platform::TextAlignment::Centre:
      return 0.5f;
    case platform::TextAlignment::Right:
      return 1.0f;
  }
  return 0.5f;
}

// Units of the laid-out `rect` (canvas units or pixels) per unit of the element's own size: the
// canvas's scale and the element's and its parents' scales together.
float ElementScale(const platform::UiElement& element, const platform::Rect& rect) {
  return element.size.y != 0.0f ? rect.size.y / element.size.y : 1.0f;
}

UiLayout PixelLayout(const platform::Rect& rect) {
  return UiLayout{glm::vec2(0.0f), glm::vec2(0.0f), rect.min, rect.size};
}

// A canvas and its world matrix as the walk found them: where its gauges and labels lie in the world.
struct PlacedCanvas {
  const platform::Canvas* canvas = nullptr;
  glm::mat4 world{1.0f};

  glm::vec3 ToWorld(glm::vec2 point) const { return glm::vec3(world * glm::vec4(point, 0.0f, 1.0f)); }
  bool OnScreen() const { return !canvas || canvas->space == platform::CanvasSpace::Screen; }
};

// A UI element and the visuals live on its object, as the walk found them.
struct FoundElement {
  const platform::UiElement* element = nullptr;
  const platform::Canvas* canvas = nullptr;  // the nearest one above the element, or none
  const platform::Panel* panel = nullptr;
  const platform::Button* button = nullptr;
  const platform::FilledImage* image = nullptr;
  const platform::Text* text = nullptr;
};

struct PlacedElement {
  const FoundElement* found;
  PlacedCanvas canvas;
  std::uint32_t canvasNumber = 0;  // the same for the elements of one canvas in one frame
};

// What the whole frame's UI shares: the screen and the drawing camera's view.
struct UiView {
  glm::vec2 screen;
  glm::mat4 viewProjection;
  float nearPlane;
};

// The screen rectangle that a world element covers: the bounds of its projected corners, which
// is exact for the camera-facing gauges above stations.
std::optional<platform::Rect> ProjectedRect(const platform::Rect& rect, const PlacedCanvas& canvas,
                                            const UiView& view) {
  const std::array<glm::vec3, 4> corners{canvas.ToWorld(rect.min), canvas.ToWorld(rect.max()),
                                         canvas.ToWorld(glm::vec2(rect.min.x, rect.max().y)),
                                         canvas.ToWorld(glm::vec2(rect.max().x, rect.min.y))};
  const std::optional<PixelBox> box = ProjectedBox(corners, view.viewProjection, view.nearPlane, view.screen);
  if (!box) return std::nullopt;
  return platform::Rect{box->low, box->high - box->low};
}

void AddWorldLabel(const platform::Text& text, const platform::UiElement& element, const platform::Rect& rect,
                   const PlacedCanvas& canvas, std::uint32_t canvasNumber, DrawList& list) {
  const float pivotX = AlignmentPivot(text.alignment);
  const glm::vec2 point(rect.min.x + pivotX * rect.size.x, rect.centre().y);
  const glm::vec3 position = canvas.ToWorld(point);
  const float lineHeight = text.fontSize * ElementScale(element, rect);
  WorldLabel label;
  label.text = text.text;
  label.position = position;
  label.size = glm::length(canvas.ToWorld(point + glm::vec2(0.0f, lineHeight)) - position);
  label.pivotX = pivotX;
  label.colour = text.color;
  // Over the scene a label needs an edge to read; one the scene gave wins.
  if (text.outlineColor.a > 0.0f) label.outlineColour = text.outlineColor;
  label.canvas = canvasNumber;
  label.keepClear = canvas.canvas && canvas.canvas->keepClear;
  list.labels.push_back(label);
}

void AddScreenText(const platform::Text& text, const platform::Rect& rect, float pixelsPerUnit,
                   DrawList& list) {
  const float pivotX = AlignmentPivot(text.alignment);
  UiText item;
  item.text = text.text;
  item.layout.anchor = glm::vec2(0.0f);
  item.layout.pivot = {pivotX, 0.5f};
  item.layout.offset = {rect.min.x + pivotX * rect.size.x, rect.centre().y};
  item.size = text.fontSize * pixelsPerUnit;
  item.colour = text.color;
  item.outlineColour = text.outlineColor;
  list.ui.push_back(item);
}

// A button reads as a rounded key that darkens while held and greys out when it cannot be used.
UiPanel ButtonFace(const platform::Button& button, const platform::Rect& rect) {
  glm::vec4 colour = button.color;
  if (!button.interactable) colour = glm::vec4(glm::vec3(0.55f) * 0.5f + glm::vec3(colour) * 0.25f, colour.a);
  if (button.isPressed()) colour = glm::vec4(glm::vec3(colour) * 0.8f, colour.a);
  UiPanel face;
  face.layout = PixelLayout(rect);
  face.colour = colour;
  face.cornerRadius = 0.25f * std::min(rect.size.x, rect.size.y);
  face.borderWidth = 0.04f * std::min(rect.size.x, rect.size.y);
  face.borderColour = glm::vec4(glm::vec3(colour) * 0.7f, colour.a);
  return face;
}

// One element's visuals, back to front: panel or button face, gauge, text.
void AddElement(const PlacedElement& placed, const UiView& view, DrawList& list) {
  const FoundElement& found = *placed.found;
  const platform::UiElement& element = *found.element;
  const bool onScreen = placed.canvas.OnScreen();
  // A world element is laid out in its canvas's units, then projected.
  platform::Rect canvasRect{};
  std::optional<platform::Rect> rect;
  if (onScreen) {
    rect = element.ScreenRect(view.screen);
  } else {
    canvasRect = element.CanvasRect(view.screen);
    rect = ProjectedRect(canvasRect, placed.canvas, view);
  }
  if (!rect) return;
  const float unitPixels = ElementScale(element, *rect);

  if (const platform::Panel* panel = found.panel) {
    UiPanel item;
    item.layout = PixelLayout(*rect);
    item.colour = panel->color;
    item.cornerRadius = panel->cornerRadius * unitPixels;
    list.ui.push_back(item);
  }
  if (found.button) list.ui.push_back(ButtonFace(*found.button, *rect));
  if (const platform::FilledImage* image = found.image) {
    UiFilledImage item;
    item.layout = PixelLayout(*rect);
    item.amount = image->fillAmount();
    item.direction = image->fillDirection;
    item.colour = image->color;
    item.backgroundColour = image->backgroundColor;
    item.cornerRadius = 0.5f * std::min(rect->size.x, rect->size.y);
    list.ui.push_back(item);
  }
  if (const platform::Text* text = found.text; text && !text->text.empty()) {
    if (onScreen) {
      AddScreenText(*text, *rect, unitPixels, list);
    } else {
      AddWorldLabel(*text, element, canvasRect, placed.canvas, placed.canvasNumber, list);
    }
  }
}

void AddJoystick(const platform::Joystick& joystick, glm::vec2 screen, DrawList& list) {
  if (!joystick.IsDragging() || !joystick.IsShown()) return;
  UiJoystick stick;
  stick.centre = joystick.basePosition();
  stick.radius = joystick.RadiusInPixels(screen);
  const glm::vec2 offset = (joystick.knobPosition() - joystick.basePosition()) / stick.radius;
  stick.direction = {offset.x, -offset.y};
  list.ui.push_back(stick);
}

void AddMesh(const platform::MeshRenderer& renderer, const glm::mat4& world,
             const platform::Animator* animator, DrawList& list) {
  MeshInstance& instance = list.meshes.emplace_back();
  instance.mesh = renderer.mesh;
  instance.world = world;
  instance.castShadow = renderer.castShadows;
  instance.keepInSight = renderer.keepInSight;
  if (const platform::MaterialRef& material = renderer.sharedMaterial())
    instance.material = ToMaterial(*material);
  // The model may be a child of the object that walks; a disabled animator holds its pose.
  if (animator) {
    instance.walkPhase = animator->walkPhase() * 2.0f * std::numbers::pi_v<float>;
    instance.walkAmount = animator->walkWeight();
  }
}

// A mesh renderer and the animator that moves it: its own object's or the nearest one above.
struct FoundMesh {
  const platform::MeshRenderer* renderer;
  const platform::Transform* transform;
  const platform::Animator* animator;
};

// Everything drawable in one scene at one structure stamp, in hierarchy order.
struct FoundInScene {
  const platform::Scene* scene = nullptr;
  std::uint64_t stamp = 0;
  std::vector<FoundMesh> meshes;
  std::vector<FoundElement> elements;
  std::vector<const platform::Joystick*> joysticks;

  bool Current(const platform::Scene& of) const { return scene == &of && stamp == of.structureStamp(); }
};

// What an object hands down to its children.
struct Inherited {
  const platform::Animator* animator = nullptr;
  const platform::Canvas* canvas = nullptr;
};

// Visits the live objects in hierarchy order (roots in creation order, each followed by its
// children depth first), the order of FindLiveComponents and UiDrawOrder.
class SceneWalk {
 public:
  explicit SceneWalk(FoundInScene& found) : found_(found) {}

  void Visit(const platform::GameObject& object, const Inherited& above) {
    if (!object.activeSelf() || object.isMarkedForDestroy()) return;
    const platform::Transform& transform = object.transform();
    Inherited here = above;
    if (const auto* animator = object.GetComponent<platform::Animator>()) here.animator = animator;
    if (const auto* canvas = object.GetComponent<platform::Canvas>()) here.canvas = canvas;
    for (const auto& component : object.components()) {
      if (!component->isActiveAndEnabled()) continue;
      if (const auto* renderer = platform::ComponentCast<platform::MeshRenderer>(component.get())) {
        found_.meshes.push_back({renderer, &transform, here.animator});
      } else if (const auto* element = platform::ComponentCast<platform::UiElement>(component.get())) {
        found_.elements.push_back({element, here.canvas, LiveComponent<platform::Panel>(object),
                                   LiveComponent<platform::Button>(object),
                                   LiveComponent<platform::FilledImage>(object),
                                   LiveComponent<platform::Text>(object)});
      } else if (const auto* joystick = platform::ComponentCast<platform::Joystick>(component.get())) {
        found_.joysticks.push_back(joystick);
      }
    }
    for (std::size_t i = 0; i < transform.childCount(); ++i) Visit(transform.GetChild(i)->gameObject(), here);
  }

 private:
  FoundInScene& found_;
};

void Find(const platform::Scene& scene, FoundInScene& found) {
  found.scene = &scene;
  found.stamp = scene.structureStamp();
  found.meshes.clear();
  found.elements.clear();
  found.joysticks.clear();
  SceneWalk walk(found);
  scene.ForEachRoot([&](const platform::GameObject& root) { walk.Visit(root, Inherited{}); });
}

// A world canvas drawn `scale` times its size about its middle (the drawing camera's label scale).
glm::mat4 CanvasWorld(const platform::Canvas* canvas, float scale) {
  if (!canvas) return glm::mat4(1.0f);
  const glm::mat4 world = canvas->transform().localToWorld();
  return canvas->space == platform::CanvasSpace::World && scale != 1.0f
             ? glm::scale(world, glm::vec3(scale, scale, 1.0f))
             : world;
}

// Elements of one canvas lie together in drawing order, so a canvas's number goes up where the
// canvas changes.
void NumberCanvases(std::vector<PlacedElement>& elements) {
  std::uint32_t number = 0;
  const platform::Canvas* last = nullptr;
  for (PlacedElement& placed : elements) {
    if (placed.canvas.canvas != last || number == 0) ++number;
    last = placed.canvas.canvas;
    placed.canvasNumber = number;
  }
}

// UiDrawOrder's order: elements on hidden canvases dropped, then by their canvas's sort order,
// hierarchy order within one.
void SortForDrawing(std::vector<PlacedElement>& elements) {
  std::erase_if(elements, [](const PlacedElement& placed) {
    return placed.canvas.canvas && !placed.canvas.canvas->IsShown();
  });
  const auto order = [](const PlacedElement& placed) {
    return placed.canvas.canvas ? placed.canvas.canvas->sortOrder : 0;
  };
  std::stable_sort(elements.begin(), elements.end(),
                   [&](const PlacedElement& a, const PlacedElement& b) { return order(a) < order(b); });
}

}  // namespace

void FillDrawList(const platform::Scene& scene, glm::ivec2 viewport, DrawList& list) {
  // Kept between frames so that a frame allocates nothing once they have grown; the renderer
  // reads scenes on one thread.
  thread_local FoundInScene found;
  thread_local std::vector<PlacedElement> elements;
  if (!found.Current(scene)) Find(scene, found);
  list.Clear();
  list.uiScale = 1.0f;
  SetCamera(scene, viewport, list);
  for (const FoundMesh& mesh : found.meshes)
    AddMesh(*mesh.renderer, mesh.transform->localToWorld(), mesh.animator, list);

  const platform::Camera* camera = platform::Camera::Active(scene);
  const float labelScale =
      camera
          ? camera->LabelScale(static_cast<float>(viewport.x) / static_cast<float>(std::max(viewport.y, 1)))
          : 1.0f;
  elements.clear();
  for (const FoundElement& element : found.elements)
    elements.push_back({&element, {element.canvas, CanvasWorld(element.canvas, labelScale)}});
  SortForDrawing(elements);
  NumberCanvases(elements);
  const UiView view{glm::vec2(viewport), list.camera.ViewProjection(), list.camera.nearPlane};
  // World gauges first, so the screen HUD always lies over them.
  for (const PlacedElement& placed : elements)
    if (!placed.canvas.OnScreen()) AddElement(placed, view, list);
  list.worldItems = list.ui.size();
  for (const PlacedElement& placed : elements)
    if (placed.canvas.OnScreen()) AddElement(placed, view, list);
  for (const platform::Joystick* joystick : found.joysticks) AddJoystick(*joystick, view.screen, list);
}

}  // namespace render
