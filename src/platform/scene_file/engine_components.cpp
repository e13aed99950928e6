// Every engine component a scene file can name. Each engine service that brings a component adds
// one line here, so the list of what a scene may use stays in one place.
#include "platform/graphics/animator.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/follow_camera.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/navigation/nav_agent.h"
#include "platform/navigation/nav_surface.h"
#include "platform/navigation/path_follower.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene_file/component_registry.h"
#include "platform/tweens/tween_animation.h"
#include "platform/ui/active_toggle.h"
#include "platform/ui/button.h"
#include "platform/ui/joystick.h"
#include "platform/ui/ui_element.h"
#include "platform/ui/ui_graphics.h"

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
  registry.Add<ActiveToggle>();
  registry.Add<Joystick>();
  registry.Add<PathFollower>();
  registry.Add<NavSurface>();
  registry.Add<NavAgent>();
  registry.Add<TweenAnimation>();
}

}  // namespace platform
