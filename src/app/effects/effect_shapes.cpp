#include "app/effects/effect_shapes.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace app::effects {
namespace {

// Just above the ground, below the blob shadows' 2 cm, so the ground layers never flicker over it.
constexpr float kGroundLift = 0.012f;

void AddMesh(render::DrawList& list, render::MeshKind mesh, const glm::mat4& world, glm::vec4 colour) {
  render::MeshInstance instance;
  instance.mesh = mesh;
  instance.world = world;
  instance.material.colour = colour;
  instance.material.transparent = colour.a < 1.0f;
  instance.material.depthWrite = colour.a >= 1.0f;
  instance.castShadow = false;
  list.meshes.push_back(instance);
}

glm::mat4 OnGround(glm::vec3 centre, float yaw) {
  return glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(centre.x, centre.y + kGroundLift, centre.z)),
                     yaw, glm::vec3(0.0f, 1.0f, 0.0f));
}

}  // namespace

void AddBall(render::DrawList& list, glm::vec3 centre, float diameter, glm::vec4 colour) {
  AddMesh(list, render::MeshKind::Sphere,
          glm::scale(glm::translate(glm::mat4(1.0f), centre), glm::vec3(diameter)), colour);
}

void AddTile(render::DrawList& list, glm::vec3 centre, glm::vec2 size, float yaw, glm::vec4 colour) {
  AddMesh(list, render::MeshKind::Box, glm::scale(OnGround(centre, yaw), glm::vec3(size.x, 0.02f, size.y)),
          colour);
}

void AddGroundArrow(render::DrawList& list, glm::vec3 at, glm::vec3 direction, float length,
                    glm::vec4 colour) {
  const glm::vec2 flat(direction.x, direction.z);
  if (glm::length(flat) < 1e-4f) return;
  // The box's +Z runs along the arrow; yaw turns +Z towards +X.
  const float yaw = std::atan2(flat.x, flat.y);
  const glm::mat4 base = OnGround(at, yaw);
  const float width = 0.28f * length;
  for (const float side : {-1.0f, 1.0f}) {
    // Two bars meeting at the tip, each swung 40 degrees back from the arrow's line.
    glm::mat4 bar = glm::rotate(base, side * glm::radians(40.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    bar = glm::translate(bar, glm::vec3(0.0f, 0.0f, -0.5f * length));
    AddMesh(list, render::MeshKind::Box, glm::scale(bar, glm::vec3(width, 0.03f, length)), colour);
  }
}

void AddRing(render::DrawList& list, glm::vec3 centre, float diameter, glm::vec4 colour) {
  constexpr int kSegments = 16;
  const float radius = 0.5f * diameter;
  const float segment = 2.0f * radius * std::sin(glm::pi<float>() / kSegments) * 1.05f;
  for (int i = 0; i < kSegments; ++i) {
    const float angle = 2.0f * glm::pi<float>() * static_cast<float>(i) / kSegments;
    const glm::vec3 at = centre + radius * glm::vec3(std::sin(angle), 0.0f, std::cos(angle));
    AddTile(list, at, {segment, 0.12f * radius + 0.05f}, angle + 0.5f * glm::pi<float>(), colour);
  }
}

void AddDot(render::DrawList& list, glm::vec2 centre, float diameter, glm::vec4 colour) {
  render::UiPanel dot;
  dot.layout = {glm::vec2(0.0f), glm::vec2(0.5f), centre, glm::vec2(diameter)};
  dot.colour = colour;
  dot.cornerRadius = 0.5f * diameter;
  list.ui.push_back(dot);
}

std::optional<glm::vec2> ScreenPoint(const render::Camera& camera, glm::vec3 world) {
  const glm::vec4 clip = camera.ViewProjection() * glm::vec4(world, 1.0f);
  if (clip.w <= camera.nearPlane) return std::nullopt;
  return render::ClipToPixel(clip, glm::vec2(camera.viewport));
}

}  // namespace app::effects
