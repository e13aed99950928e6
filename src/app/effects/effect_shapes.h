// The few shapes the site's effects are drawn with, added straight to a draw list: glowing balls,
// flat tiles and arrows on the ground, rings, screen dots. They cast no shadow, so an effect never
// darkens what it shows.
#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "render/draw_list.h"

namespace app::effects {

void AddBall(render::DrawList& list, glm::vec3 centre, float diameter, glm::vec4 colour);
// A flat tile lying on the ground, turned about the vertical by `yaw` radians.
void AddTile(render::DrawList& list, glm::vec3 centre, glm::vec2 size, float yaw, glm::vec4 colour);
// A chevron on the ground at `at`, pointing along `direction` (its vertical part is ignored).
void AddGroundArrow(render::DrawList& list, glm::vec3 at, glm::vec3 direction, float length,
                    glm::vec4 colour);
// A thin flat ring on the ground.
void AddRing(render::DrawList& list, glm::vec3 centre, float diameter, glm::vec4 colour);
void AddDot(render::DrawList& list, glm::vec2 centre, float diameter, glm::vec4 colour);

// Where a world point shows, in pixels from the top left; nullopt behind the camera.
std::optional<glm::vec2> ScreenPoint(const render::Camera& camera, glm::vec3 world);

// A fraction of the way through an effect, 0 to 1.
inline float Progress(float age, float life) {
  return glm::clamp(age / life, 0.0f, 1.0f);
}

}  // namespace app::effects
