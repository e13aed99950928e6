// The few computations a draw list's plain data needs: camera matrices, queues, reuse.
#include "render/draw_list.h"

#include <limits>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace render {

Camera Camera::LookAt(glm::vec3 eye, glm::vec3 target, glm::ivec2 viewport, float verticalFovDegrees) {
  Camera camera;
  camera.position = eye;
  const glm::vec3 forward = glm::normalize(target - eye);
  // Looking straight up or down leaves no horizon to keep level; screen-up then points along +Z.
  const bool vertical = glm::abs(forward.y) > 0.9999f;
  camera.rotation =
      glm::quatLookAtLH(forward, vertical ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f));
  camera.viewport = viewport;
  camera.verticalFovDegrees = verticalFovDegrees;
  return camera;
}

glm::mat4 Camera::View() const {
  const glm::mat4 cameraToWorld = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
  return glm::inverse(cameraToWorld);
}

glm::mat4 Camera::Projection() const {
  // Left-handed, like the world: view space looks along +Z.
  const float aspect = static_cast<float>(viewport.x) / static_cast<float>(glm::max(viewport.y, 1));
  return glm::perspectiveLH_NO(glm::radians(verticalFovDegrees), aspect, nearPlane, farPlane);
}

glm::vec2 ClipToPixel(const glm::vec4& clip, glm::vec2 viewport) {
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  return {(ndc.x * 0.5f + 0.5f) * viewport.x, (0.5f - ndc.y * 0.5f) * viewport.y};
}

std::optional<PixelBox> ProjectedBox(std::span<const glm::vec3> points, const glm::mat4& toClip,
                                     float nearPlane, glm::vec2 viewport) {
  PixelBox box{glm::vec2(std::numeric_limits<float>::max()), glm::vec2(std::numeric_limits<float>::lowest())};
  for (const glm::vec3& point : points) {
    const glm::vec4 clip = toClip * glm::vec4(point, 1.0f);
    if (clip.w <= nearPlane) return std::nullopt;
    const glm::vec2 pixel = ClipToPixel(clip, viewport);
    box.low = glm::min(box.low, pixel);
    box.high = glm::max(box.high, pixel);
  }
  return box;
}

int Material::EffectiveQueue() const {
  if (renderQueue >= 0) return renderQueue;
  return transparent ? kQueueTransparent : kQueueGeometry;
}

void DrawList::Clear() {
  meshes.clear();
  labels.clear();
  ui.clear();
  worldItems = 0;
}

}  // namespace render
