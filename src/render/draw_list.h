// One frame as the renderer sees it: camera, light, mesh instances, world labels and screen UI.
// Plain data, filled from the scene each frame and read by Renderer::Draw; nothing here touches GL.
//
// World axes follow the engine: +X right, +Y up, +Z forward, so a camera looking along +Z sees +X on
// its right. Built-in primitives keep the engine's sizes: Box 1x1x1 and Sphere of diameter 1 centred
// on the origin, Cylinder and Capsule 2 high with radius 0.5 centred on the origin, Plane 10x10 in XZ
// facing +Y. The procedural models stand on y = 0, face +Z, and are about life-sized in metres.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/graphics/mesh_kind.h"
#include "platform/ui/ui_graphics.h"

namespace render {

using platform::FillDirection;
using platform::kMeshKindCount;
using platform::MeshKind;

struct Camera {
  glm::vec3 position{0.0f, 10.0f, -10.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // the camera looks along its rotated +Z
  float verticalFovDegrees = 60.0f;
  float nearPlane = 0.3f;
  float farPlane = 500.0f;
  glm::ivec2 viewport{1280, 720};  // pixels

  // A camera at eye turned towards target, with world up kept up.
  static Camera LookAt(glm::vec3 eye, glm::vec3 target, glm::ivec2 viewport,
                       float verticalFovDegrees = 60.0f);
  glm::mat4 View() const;
  glm::mat4 Projection() const;
  glm::mat4 ViewProjection() const { return Projection() * View(); }
};

// Where a clip-space point in front of a camera shows on its viewport: pixels from the top left, y down.
glm::vec2 ClipToPixel(const glm::vec4& clip, glm::vec2 viewport);

// The pixel box round points that `toClip` takes to clip space, or nullopt when any of them lies
// behind the camera (clip w at or below `nearPlane`).
struct PixelBox {
  glm::vec2 low;
  glm::vec2 high;
};
std::optional<PixelBox> ProjectedBox(std::span<const glm::vec3> points, const glm::mat4& toClip,
                                     float nearPlane, glm::vec2 viewport);

struct DirectionalLight {
  glm::vec3 direction = glm::normalize(glm::vec3(-0.4f, -1.0f, 0.5f));  // where the light travels
  glm::vec3 colour{1.0f, 0.97f, 0.9f};
  float intensity = 1.0f;
  // Soft fill from the sky above and bounce from the ground below, blended by the normal's height.
  glm::vec3 skyAmbient{0.55f, 0.62f, 0.75f};
  glm::vec3 groundAmbient{0.38f, 0.33f, 0.28f};
};

struct Environment {
  glm::vec4 clearColour{0.56f, 0.80f, 0.96f, 1.0f};
  float groundHeight = 0.0f;  // blob shadows lie 2 cm above it: keep ground surfaces below that
  float shadowStrength = 0.45f;
};

// Render queues as the engine counts them: opaque geometry draws at 2000, transparent from 3000 on.
inline constexpr int kQueueGeometry = 2000;
inline constexpr int kQueueTransparent = 3000;

struct Material {
  glm::vec4 colour{
      1.0f};             // tints the parts of a model that carry its main colour; alpha blends if transparent
  int renderQueue = -1;  // -1: the shader's own, kQueueGeometry or kQueueTransparent by the blend flag
  bool transparent = false;
  bool depthWrite = true;
  // The tank shader: the lowest fillAmount fraction of the mesh's height shows its colour, the rest dimmed.
  std::optional<float> fillAmount;

  int EffectiveQueue() const;
};

struct MeshInstance {
  MeshKind mesh = MeshKind::Box;
  glm::mat4 world{1.0f};
  Material material;
  // The worker's stride (legs and arms swing) and the oil pump's nodding beam: phase in radians,
  // amount 0 (still) to 1 (full swing).
  float walkPhase = 0.0f;
  float walkAmount = 0.0f;
  bool castShadow = true;
  // World labels are lifted clear of where it shows on the screen.
  bool keepInSight = false;
};

// Always faces the screen and draws over the scene, so a station's label is never hidden by the station.
struct WorldLabel {
  std::string text;
  glm::vec3 position{0.0f};  // middle of the line's height; across, where pivotX puts it
  float size = 0.5f;         // height of a line in world units
  float pivotX = 0.5f;       // share of the text's width left of position: 0 starts there, 1 ends there
  glm::vec4 colour{1.0f};
  glm::vec4 outlineColour{0.0f, 0.0f, 0.0f, 0.75f};
  // Labels of one canvas carry one number and move together; 0 is a canvas of its own.
  std::uint32_t canvas = 0;
  // Its canvas's texts rise on the screen clear of the other labels and world gauges.
  bool keepClear = false;
};

// Screen space is measured in UI units, (0, 0) at the top left, y down; DrawList::uiScale turns them
// into pixels. An item sits at anchor (fraction of the screen) plus offset, with its own pivot
// (fraction of its size) on that point.
struct UiLayout {
  glm::vec2 anchor{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 offset{0.0f};
  glm::vec2 size{100.0f};
};

struct UiPanel {
  UiLayout layout;
  glm::vec4 colour{1.0f};
  float cornerRadius = 0.0f;  // UI units
  float borderWidth = 0.0f;
  glm::vec4 borderColour{0.0f, 0.0f, 0.0f, 1.0f};
};

// A gauge or bar: the fill colour covers `amount` (clamped to 0..1) of the item, the background the rest.
struct UiFilledImage {
  UiLayout layout;
  float amount = 1.0f;
  FillDirection direction = FillDirection::LeftToRight;
  glm::vec4 colour{1.0f};
  glm::vec4 backgroundColour{0.0f, 0.0f, 0.0f, 0.4f};
  float cornerRadius = 0.0f;
};

// The text's box is placed by layout.anchor, pivot and offset; layout.size is not used.
struct UiText {
  std::string text;
  UiLayout layout;
  float size = 32.0f;  // line height in UI units
  glm::vec4 colour{1.0f};
  glm::vec4 outlineColour{0.0f, 0.0f, 0.0f, 0.0f};
};

// The floating stick: a ring where the press began and a knob displaced by the stick's direction.
struct UiJoystick {
  glm::vec2 centre{0.0f};  // UI units from the top left
  float radius = 80.0f;
  glm::vec2 direction{0.0f};  // length at most 1; +y is up on the screen
  glm::vec4 baseColour{1.0f, 1.0f, 1.0f, 0.35f};
  glm::vec4 knobColour{1.0f, 1.0f, 1.0f, 0.85f};
};

using UiItem = std::variant<UiPanel, UiFilledImage, UiText, UiJoystick>;

struct DrawList {
  Camera camera;
  DirectionalLight light;
  Environment environment;
  std::vector<MeshInstance> meshes;
  std::vector<WorldLabel> labels;
  std::vector<UiItem> ui;  // drawn in order, later items on top
  // The first worldItems of ui are gauges and panels on world canvases; the HUD comes after them.
  std::size_t worldItems = 0;
  float uiScale = 1.0f;  // pixels per UI unit

  // Empties the lists but keeps their storage, so refilling each frame allocates nothing.
  void Clear();
};

}  // namespace render
