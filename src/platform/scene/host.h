// The host loop: owns the current scene and runs its frames in this order:
//   1. physics steps of fixed length while the accumulator holds one (at most `maxCatchUp`
//      seconds of them per frame, so a slow frame cannot spiral): the components' physics
//      steps, then body integration, then trigger events;
//   2. input for the frame;
//   3. every component's frame step;
//   4. routines whose wait has run out, then delayed calls that are due;
//   5. tweens advance; their completions run;
//   6. late steps (camera follow);
//   7. objects marked for destruction go.
// What the frame changes in the persistent settings is written once, when the frame ends.
// Start steps of components that came alive run before the next physics step or frame step.
#pragma once

#include <memory>

#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/scene/scene.h"

namespace platform {

struct HostSettings {
  float physicsStep = 0.02f;
  float maxCatchUp = 0.25f;
};

class Host {
 public:
  explicit Host(Log& log, HostSettings settings = {});

  Scene& scene() { return *scene_; }
  Log& log() { return log_; }
  const HostSettings& settings() const { return settings_; }

  // Replaces the current scene: objects kept across scenes move over, the rest go with the
  // old scene, and the new one begins (creation, enable; starts before its first frame).
  Scene& LoadScene(std::unique_ptr<Scene> next);
  // An empty scene that has not begun yet, for building in code; call Begin when ready.
  std::unique_ptr<Scene> NewScene() const;

  // The settings that the current scene and every later one reach through persistentSettings().
  void UsePersistentSettings(Settings* settings);
  // The ads service that the current scene and every later one reach through adsService().
  void UseAdsService(AdsService* service);

  void RunFrame(float dt, InputFrame input = {});

 private:
  Log& log_;
  HostSettings settings_;
  Settings* persistentSettings_ = nullptr;
  AdsService* adsService_ = nullptr;
  std::unique_ptr<Scene> scene_;
  double accumulator_ = 0.0;
};

}  // namespace platform
