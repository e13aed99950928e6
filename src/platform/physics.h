// The scene's physics world. The host calls Step after the components' physics steps and then
// delivers the trigger events that the step produced.
#pragma once

namespace platform {

class Scene;

class Physics {
 public:
  explicit Physics(Scene& scene) : scene_(scene) {}
  void Step(float h);
  void DeliverTriggerEvents();

 private:
  [[maybe_unused]] Scene& scene_;
};

}  // namespace platform
