// Cameras: the live camera with the highest priority draws, so a drill camera switched on over the
// main one takes the view, and switching it off gives the view back. Among equal priorities the
// one enabled last wins. The main camera is the live camera tagged "MainCamera" that was enabled
// first.
//
// A camera looks along its object's +Z with +Y up and +X to the right of the picture.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/field_flags.h"
#include "platform/core/math.h"
#include "platform/graphics/material.h"

namespace platform {

class Scene;

inline constexpr std::string_view kMainCameraTag = "MainCamera";

class Camera : public Behaviour<Camera> {
 public:
  static constexpr std::string_view kTypeName = "Camera";

  int priority = 0;
  // Vertical, in degrees.
  float fieldOfView = 60.0f;
  // Screens narrower than this width/height keep the width of view this shape of screen has: the
  // picture is taken from further back along the camera's axis, so a phone held upright still
  // sees the sides of the scene without the distortion of a wider field; 0 frames every screen
  // alike. The camera's own transform, which the game moves, never changes for it.
  float referenceAspect = 0.0f;
  // How far back: this share of the way from the camera's own distance (0) to the one that keeps
  // the whole reference width (1). Under 1 a phone sees less of the sides and everything larger.
  float narrowPullBack = 1.0f;
  // On those narrower screens the picture looks down at this many degrees below the horizon, from
  // the same distance, so a tall screen spends its extra height on the ground round the middle
  // rather than on the far distance; 0 keeps the camera's own pitch.
  float narrowPitch = 0.0f;
  // And it looks at a ground point leant from the one the camera points at towards narrowCentre,
  // by narrowLean of the way along world X and along world Z (0 keeps the camera's point, 1 stays
  // on the centre): a tall screen is narrow, so it keeps the middle of a site in view and follows
  // what the camera follows across it only part of the way. Screens between square and
  // referenceAspect get a share of the pitch and the lean, the more the narrower they are.
  Vec3 narrowCentre{0.0f};
  Vec2 narrowLean{0.0f};
  // There the world's canvases (labels and gauges over stations, pads and heads) are drawn this
  // many times their size about their own middle, so they read on a small screen seen from afar.
  float narrowLabelScale = 1.0f;
  float nearClip = 0.1f;
  float farClip = 500.0f;
  Color backgroundColor{0.55f, 0.75f, 0.92f, 1.0f};

  template <class V>
  void Fields(V& v) {
    v("priority", priority);
    v("fieldOfView", fieldOfView);
    v("referenceAspect", referenceAspect, FieldFlag::Presentation);
    v("narrowPullBack", narrowPullBack, FieldFlag::Presentation);
    v("narrowPitch", narrowPitch, FieldFlag::Presentation);
    v("narrowCentre", narrowCentre, FieldFlag::Presentation);
    v("narrowLean", narrowLean, FieldFlag::Presentation);
    v("narrowLabelScale", narrowLabelScale, FieldFlag::Presentation);
    v("nearClip", nearClip);
    v("farClip", farClip);
    v("backgroundColor", backgroundColor);
  }

  // The camera that draws, or nullptr when no camera is live.
  static Camera* Active(const Scene& scene);
  // The earliest enabled live camera on an object tagged "MainCamera", or nullptr.
  static Camera* Main(const Scene& scene);

  // In degrees, the same on every screen.
  float VerticalFieldOfView() const;
  // Where the picture is taken from on a screen of this width/height: the camera's position, moved
  // back on screens narrower than referenceAspect so that the ground at the middle of the picture
  // is seen as wide as on a reference screen (or narrowPullBack of that), and there looking at the
  // leant ground point.
  Vec3 ViewPosition(float aspect) const;
  // The same screens' view rotation: the camera's own, or turned towards narrowPitch.
  Quat ViewRotation(float aspect) const;
  // How many times their size world canvases are drawn on a screen of this shape.
  float LabelScale(float aspect) const;
  Mat4 ViewMatrix(float aspect) const;
  // OpenGL clip space (depth -1..1).
  Mat4 ProjectionMatrix(float aspect) const;
  // Screen pixels (top left origin) of a world point, or nullopt when it is not in front.
  std::optional<Vec2> WorldToScreen(const Vec3& world, Vec2 screenSize) const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace platform
