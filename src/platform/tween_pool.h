// The scene's running tweens.
#pragma once

namespace platform {

class Scene;

class TweenPool {
 public:
  explicit TweenPool(Scene& scene) : scene_(scene) {}
  // Frame step 5.
  void Advance(float dt);

 private:
  [[maybe_unused]] Scene& scene_;
};

}  // namespace platform
