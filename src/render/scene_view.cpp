// Reads the scene through const access and the components' read-only accessors only (a renderer's
// sharedMaterial, never material(), which would make a copy).
#include "render/scene_view.h"

#include <algorithm>
#include <array>
#include <limits>
#include <numbers>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/graphics/animator.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/material.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_query.h"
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
  if (material.HasFloat(name)) return material.GetFloat(name);
  if (material.HasInt(name)) return static_cast<float>(material.GetInt(name));
  return std::nullopt;
}

Material ToMaterial(const platform::Material& source) {
  Material material;
  material.colour = source.color;
  material.renderQueue = source.renderQueue;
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

void AddMeshes(const platform::Scene& scene, DrawList& list) {
  for (const platform::MeshRenderer* renderer : platform::FindLiveComponents<platform::MeshRenderer>(scene)) {
    MeshInstance instance;
    instance.mesh = renderer->mesh;
    instance.world = renderer->transform().localToWorld();
    instance.castShadow = renderer->castShadows;
    if (const platform::MaterialRef material = renderer->sharedMaterial())
      instance.material = ToMaterial(*material);
    // The model may be a child of the object that walks; a disabled animator holds its pose.
    if (const auto* animator = renderer->gameObject().GetComponentInParent<platform::Animator>()) {
      instance.walkPhase = animator->walkPhase() * 2.0f * std::numbers::pi_v<float>;
      instance.walkAmount = animator->walkWeight();
    }
    list.meshes.push_back(instance);
  }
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

// The screen rectangle that a world element covers: the bounds of its projected corners, which
// is exact for the camera-facing gauges above stations.
std::optional<platform::Rect> ProjectedRect(const platform::UiElement& element,
                                            const platform::Canvas& canvas, const Camera& camera,
                                            glm::vec2 screen) {
  const platform::Rect rect = element.CanvasRect(screen);
  const glm::mat4 viewProjection = camera.ViewProjection();
  glm::vec2 low(std::numeric_limits<float>::max());
  glm::vec2 high(std::numeric_limits<float>::lowest());
  for (const glm::vec2 corner :
       {rect.min, rect.max(), glm::vec2(rect.min.x, rect.max().y), glm::vec2(rect.max().x, rect.min.y)}) {
    const glm::vec4 clip = viewProjection * glm::vec4(canvas.CanvasToWorld(corner), 1.0f);
    if (clip.w <= camera.nearPlane) return std::nullopt;
    const glm::vec2 pixel = ClipToPixel(clip, screen);
    low = glm::min(low, pixel);
    high = glm::max(high, pixel);
  }
  return platform::Rect{low, high - low};
}

void AddWorldLabel(const platform::Text& text, const platform::UiElement& element,
                   const platform::Canvas& canvas, glm::vec2 screen, DrawList& list) {
  const platform::Rect rect = element.CanvasRect(screen);
  const float pivotX = AlignmentPivot(text.alignment);
  const glm::vec2 point(rect.min.x + pivotX * rect.size.x, rect.centre().y);
  const glm::vec3 position = canvas.CanvasToWorld(point);
  const float lineHeight = text.fontSize * ElementScale(element, rect);
  WorldLabel label;
  label.text = text.text;
  label.position = position;
  label.size = glm::length(canvas.CanvasToWorld(point + glm::vec2(0.0f, lineHeight)) - position);
  label.pivotX = pivotX;
  label.colour = text.color;
  // Over the scene a label needs an edge to read; one the scene gave wins.
  if (text.outlineColor.a > 0.0f) label.outlineColour = text.outlineColor;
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
void AddElement(const platform::UiElement& element, glm::vec2 screen, DrawList& list) {
  const platform::GameObject& object = element.gameObject();
  const platform::Canvas* canvas = element.canvas();
  const bool onScreen = element.IsOnScreen();
  const std::optional<platform::Rect> rect =
      onScreen ? element.ScreenRect(screen) : ProjectedRect(element, *canvas, list.camera, screen);
  if (!rect) return;
  const float unitPixels = ElementScale(element, *rect);

  if (const auto* panel = LiveComponent<platform::Panel>(object)) {
    UiPanel item;
    item.layout = PixelLayout(*rect);
    item.colour = panel->color;
    item.cornerRadius = panel->cornerRadius * unitPixels;
    list.ui.push_back(item);
  }
  if (const auto* button = LiveComponent<platform::Button>(object))
    list.ui.push_back(ButtonFace(*button, *rect));
  if (const auto* image = LiveComponent<platform::FilledImage>(object)) {
    UiFilledImage item;
    item.layout = PixelLayout(*rect);
    item.amount = image->fillAmount();
    item.direction = image->fillDirection;
    item.colour = image->color;
    item.backgroundColour = image->backgroundColor;
    item.cornerRadius = 0.5f * std::min(rect->size.x, rect->size.y);
    list.ui.push_back(item);
  }
  if (const auto* text = LiveComponent<platform::Text>(object); text && !text->text.empty()) {
    if (onScreen) {
      AddScreenText(*text, *rect, unitPixels, list);
    } else {
      AddWorldLabel(*text, element, *canvas, screen, list);
    }
  }
}

void AddJoysticks(const platform::Scene& scene, glm::vec2 screen, DrawList& list) {
  for (const platform::Joystick* joystick : platform::FindLiveComponents<platform::Joystick>(scene)) {
    if (!joystick->IsDragging() || !joystick->IsShown()) continue;
    UiJoystick stick;
    stick.centre = joystick->basePosition();
    stick.radius = joystick->RadiusInPixels(screen);
    const glm::vec2 offset = (joystick->knobPosition() - joystick->basePosition()) / stick.radius;
    stick.direction = {offset.x, -offset.y};
    list.ui.push_back(stick);
  }
}

}  // namespace

void FillDrawList(const platform::Scene& scene, glm::ivec2 viewport, DrawList& list) {
  list.Clear();
  list.uiScale = 1.0f;
  const glm::vec2 screen(viewport);
  SetCamera(scene, viewport, list);
  AddMeshes(scene, list);
  const std::vector<platform::UiElement*> elements = platform::UiDrawOrder(scene);
  // World gauges first, so the screen HUD always lies over them.
  for (const platform::UiElement* element : elements)
    if (!element->IsOnScreen()) AddElement(*element, screen, list);
  list.worldItems = list.ui.size();
  for (const platform::UiElement* element : elements)
    if (element->IsOnScreen()) AddElement(*element, screen, list);
  AddJoysticks(scene, screen, list);
}

}  // namespace render
