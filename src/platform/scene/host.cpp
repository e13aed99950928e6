#include "platform/scene/host.h"

#include <cmath>

#include "platform/services/settings.h"

namespace platform {

Host::Host(Log& log, HostSettings settings) : log_(log), settings_(settings), scene_(NewScene()) {
  scene_->mutableTime().fixedDeltaTime = settings_.physicsStep;
  scene_->Begin();
}

std::unique_ptr<Scene> Host::NewScene() const {
  auto scene = std::make_unique<Scene>(log_);
  scene->SetPersistentSettings(persistentSettings_);
  scene->SetAdsService(adsService_);
  return scene;
}

void Host::UsePersistentSettings(Settings* settings) {
  persistentSettings_ = settings;
  scene_->SetPersistentSettings(settings);
}

void Host::UseAdsService(AdsService* service) {
  adsService_ = service;
  scene_->SetAdsService(service);
}

Scene& Host::LoadScene(std::unique_ptr<Scene> next) {
  scene_->MoveKeptObjectsTo(*next);
  scene_ = std::move(next);
  scene_->SetPersistentSettings(persistentSettings_);
  scene_->SetAdsService(adsService_);
  scene_->mutableTime().fixedDeltaTime = settings_.physicsStep;
  accumulator_ = 0.0;
  scene_->Begin();
  return *scene_;
}

void Host::RunFrame(float dt, InputFrame input) {
  // Everything a frame stores is written once, at its end: a payment and what it bought go to
  // storage together.
  const HeldSettingsWrites frameWrites(persistentSettings_);
  Scene& scene = *scene_;
  Time& time = scene.mutableTime();
  ++time.frameCount;
  time.deltaTime = dt;
  time.time += dt;

  // 1. Physics at a fixed step.
  const double h = time.fixedDeltaTime;
  const int maxSteps = std::max(1, static_cast<int>(std::ceil(settings_.maxCatchUp / h - 1e-6)));
  accumulator_ += dt;
  for (int steps = 0; accumulator_ + 1e-9 >= h; ++steps) {
    if (steps == maxSteps) {  // too far behind: drop the rest rather than fall further back
      accumulator_ = 0.0;
      break;
    }
    scene.RunPendingStarts();
    scene.ForEachStarted(kFixedUpdateStep, "FixedUpdate", [](Component& c) { c.FixedUpdate(); });
    scene.physics().Step(static_cast<float>(h));
    scene.physics().DeliverTriggerEvents();
    accumulator_ -= h;
  }

  // 2. Input.
  scene.input().SetFrame(std::move(input));
  scene.RunPendingStarts();
  scene.ForEachStarted(kReadInputStep, "ReadInput", [](Component& c) { c.ReadInput(); });

  // 3. Frame steps.
  scene.RunPendingStarts();
  scene.ForEachStarted(kUpdateStep, "Update", [](Component& c) { c.Update(); });

  // 4. Routines and delayed calls.
  scene.routines().RunDue();
  scene.delayedCalls().RunDue();

  // 5. Tweens.
  scene.tweens().Advance(dt);

  // 6. Late steps.
  scene.RunPendingStarts();
  scene.ForEachStarted(kLateUpdateStep, "LateUpdate", [](Component& c) { c.LateUpdate(); });

  // 7. Destruction.
  scene.CollectDestroyed();
}

}  // namespace platform
