// Choosing the camera that draws, and its matrices.
#include "platform/graphics/camera.h"
#include "platform/core/portable_math.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/scene/scene.h"

namespace platform {
namespace {

// A camera whose object goes at the end of this frame no longer counts.
Camera* Counted(const Ref<Camera>& camera) {
  Camera* live = camera.Get();
  return live && !live->gameObject().isMarkedForDestroy() ? live : nullptr;
}

}  // namespace

// The list is in enable order, so among equal priorities the later one wins.
Camera* Camera::Active(const Scene& scene) {
  Camera* best = nullptr;
  for (const Ref<Camera>& ref : scene.liveCameras_) {
    Camera* camera = Counted(ref);
    if (camera && (!best || camera->priority >= best->priority)) best = camera;
  }
  return best;
}

Camera* Camera::Main(const Scene& scene) {
  for (const Ref<Camera>& ref : scene.liveCameras_) {
    Camera* camera = Counted(ref);
    if (camera && camera->gameObject().tag == kMainCameraTag) return camera;
  }
  return nullptr;
}

void Camera::OnEnable() {
  scene().liveCameras_.push_back(this);
}

void Camera::OnDisable() {
  std::erase(scene().liveCameras_, Ref<Camera>(this));
}

Mat4 Camera::ViewMatrix() const {
  const Vec3 eye = transform().position();
  const Quat rotation = transform().rotation();
  // Left-handed look-at: world +X stays on the right of the picture when looking along +Z.
  return glm::lookAtLH(eye, eye + rotation * kForward, rotation * kUp);
}

float Camera::VerticalFieldOfView(float aspect) const {
  constexpr float kMinDegrees = 1.0f;
  constexpr float kMaxDegrees = 179.0f;
  const float degrees = std::clamp(fieldOfView, kMinDegrees, kMaxDegrees);
  aspect = std::max(aspect, 1e-4f);
  if (aspect >= referenceAspect) return degrees;
  const float halfTangent = portable::Tan(0.5f * glm::radians(degrees)) * referenceAspect / aspect;
  return std::min(glm::degrees(2.0f * portable::Atan(halfTangent)), kMaxDegrees);
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
  const float near = std::max(nearClip, 1e-4f);
  const float far = std::max(farClip, near * 2.0f);
  aspect = std::max(aspect, 1e-4f);
  return glm::perspectiveLH_NO(glm::radians(VerticalFieldOfView(aspect)), aspect, near, far);
}

std::optional<Vec2> Camera::WorldToScreen(const Vec3& world, Vec2 screenSize) const {
  const Vec4 clip = ProjectionMatrix(screenSize.x / screenSize.y) * ViewMatrix() * Vec4(world, 1.0f);
  if (clip.w <= 0.0f) return std::nullopt;
  const Vec2 ndc = Vec2(clip) / clip.w;
  return Vec2((ndc.x + 1.0f) * 0.5f * screenSize.x, (1.0f - ndc.y) * 0.5f * screenSize.y);
}

}  // namespace platform
