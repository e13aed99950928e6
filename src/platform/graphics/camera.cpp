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

namespace {

// A camera that looks level or up frames a point this many metres along its axis.
constexpr float kLevelFocus = 10.0f;

// How far along the camera's axis the ground it points at lies.
float FocusDistance(const Vec3& eye, const Vec3& forward) {
  return forward.y < -1e-3f ? std::max(eye.y, 0.0f) / -forward.y : kLevelFocus;
}

// How much of the narrow screens' pitch and lean a screen of this shape gets: none from the
// reference shape up, all from a square screen down and a share in between, so a window dragged
// narrower turns its picture smoothly rather than at one width.
float NarrowShare(float aspect, float referenceAspect) {
  if (aspect >= referenceAspect) return 0.0f;
  if (aspect <= 1.0f || referenceAspect <= 1.0f) return 1.0f;
  return (referenceAspect - aspect) / (referenceAspect - 1.0f);
}

}  // namespace

Quat Camera::ViewRotation(float aspect) const {
  const Quat rotation = transform().rotation();
  const float share = NarrowShare(std::max(aspect, 1e-4f), referenceAspect);
  const Vec3 forward = rotation * kForward;
  if (share <= 0.0f || narrowPitch <= 0.0f || forward.y >= -1e-3f) return rotation;
  // Same heading, looking down between the camera's own pitch and narrowPitch.
  const float heading = std::atan2(forward.x, forward.z);
  const float ownPitch = std::asin(std::min(-forward.y, 1.0f));
  const float pitch = ownPitch + (glm::radians(std::min(narrowPitch, 89.0f)) - ownPitch) * share;
  return glm::angleAxis(heading, kUp) * glm::angleAxis(pitch, kRight);
}

float Camera::LabelScale(float aspect) const {
  return 1.0f +
         (std::max(narrowLabelScale, 0.0f) - 1.0f) * NarrowShare(std::max(aspect, 1e-4f), referenceAspect);
}

Vec3 Camera::ViewPosition(float aspect) const {
  const Vec3 eye = transform().position();
  aspect = std::max(aspect, 1e-4f);
  if (aspect >= referenceAspect) return eye;
  const Vec3 forward = transform().rotation() * kForward;
  const float focus = FocusDistance(eye, forward);
  Vec3 ground = eye + forward * focus;
  const Vec2 lean = glm::clamp(narrowLean, 0.0f, 1.0f) * NarrowShare(aspect, referenceAspect);
  ground.x += (narrowCentre.x - ground.x) * lean.x;
  ground.z += (narrowCentre.z - ground.z) * lean.y;
  // The width seen at a distance grows with it: that ground keeps the reference width from
  // referenceAspect / aspect times as far, along the view's own axis.
  const float widthKeepingFactor = referenceAspect / aspect;
  const float factor = 1.0f + (widthKeepingFactor - 1.0f) * std::clamp(narrowPullBack, 0.0f, 1.0f);
  return ground - ViewRotation(aspect) * kForward * (focus * factor);
}

Mat4 Camera::ViewMatrix(float aspect) const {
  const Vec3 eye = ViewPosition(aspect);
  const Quat rotation = ViewRotation(aspect);
  // Left-handed look-at: world +X stays on the right of the picture when looking along +Z.
  return glm::lookAtLH(eye, eye + rotation * kForward, rotation * kUp);
}

float Camera::VerticalFieldOfView() const {
  constexpr float kMinDegrees = 1.0f;
  constexpr float kMaxDegrees = 179.0f;
  return std::clamp(fieldOfView, kMinDegrees, kMaxDegrees);
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
  const float near = std::max(nearClip, 1e-4f);
  const float far = std::max(farClip, near * 2.0f);
  aspect = std::max(aspect, 1e-4f);
  return glm::perspectiveLH_NO(glm::radians(VerticalFieldOfView()), aspect, near, far);
}

std::optional<Vec2> Camera::WorldToScreen(const Vec3& world, Vec2 screenSize) const {
  const float aspect = screenSize.x / screenSize.y;
  const Vec4 clip = ProjectionMatrix(aspect) * ViewMatrix(aspect) * Vec4(world, 1.0f);
  if (clip.w <= 0.0f) return std::nullopt;
  const Vec2 ndc = Vec2(clip) / clip.w;
  return Vec2((ndc.x + 1.0f) * 0.5f * screenSize.x, (1.0f - ndc.y) * 0.5f * screenSize.y);
}

}  // namespace platform
