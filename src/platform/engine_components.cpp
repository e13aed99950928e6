// Every engine component a scene file can name. Each engine service that brings a component adds
// one line here, so the list of what a scene may use stays in one place.
#include "platform/animator.h"
#include "platform/button.h"
#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/component_registry.h"
#include "platform/follow_camera.h"
#include "platform/joystick.h"
#include "platform/mesh_renderer.h"
#include "platform/nav_agent.h"
#include "platform/nav_surface.h"
#include "platform/path_follower.h"
#include "platform/rigidbody.h"
#include "platform/tween_animation.h"
#include "platform/ui_element.h"
#include "platform/ui_graphics.h"

namespace platform {

void RegisterEngineComponents(ComponentRegistry& registry) {
  registry.Add<BoxCollider>();
  registry.Add<SphereCollider>();
  registry.Add<CapsuleCollider>();
  registry.Add<Rigidbody>();
  registry.Add<Animator>();
  registry.Add<MeshRenderer>();
  registry.Add<Camera>();
  registry.Add<FollowCamera>();
  registry.Add<Canvas>();
  registry.Add<UiElement>();
  registry.Add<Text>();
  registry.Add<FilledImage>();
  registry.Add<Panel>();
  registry.Add<Button>();
  registry.Add<Joystick>();
  registry.Add<PathFollower>();
  registry.Add<NavSurface>();
  registry.Add<NavAgent>();
  registry.Add<TweenAnimation>();
}

}  // namespace platform
