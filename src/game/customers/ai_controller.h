// A car customer: it drives round the road on its path follower, waits behind a car that its
// look-ahead ray sees close ahead, and stops at a pump's "Stop" zone when its gauge is empty. There
// it fills its gauge from the pump as soon as the pump shows fuel, uses up one can, puts one cash
// bundle on the pile and drives on. An "UnFill" zone further on empties the gauge again.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/navigation/path_follower.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/routines/routine.h"
#include "platform/ui/ui_graphics.h"

namespace game {

class PetrolPumpManager;

class AI_Controller : public platform::Behaviour<AI_Controller> {
 public:
  static constexpr std::string_view kTypeName = "AI_Controller";
  // The ray starts one unit along the world X axis from the car, whichever way the car faces.
  static constexpr platform::Vec3 kRayOffset{1.0f, 0.0f, 0.0f};
  static constexpr float kRayLength = 5.0f;
  // A car fills in this many steps of `kFillStep`, one step per wait.
  static constexpr int kFillSteps = 100;
  static constexpr float kFillStep = 0.01f;
  static constexpr float kFillStepSeconds = 0.003f;
  // A car takes fuel only from a pump whose gauge shows more than this.
  static constexpr float kPumpGaugeNeeded = 0.1f;
  // A gauge above this counts as full and ends the filling routine.
  static constexpr float kFullGauge = 0.99f;

  // Kept for the scene: the ray looks at every layer that ray casts see.
  std::int32_t mask = -1;
  float moveSpeed = 0.0f;
  platform::Ref<platform::FilledImage> fillAmount;  // the car gauge

  template <class V>
  void Fields(V& v) {
    v("mask", mask);
    v("moveSpeed", moveSpeed);
    v("fillAmount", fillAmount);
  }

  void Start() override;
  void Update() override;
  void OnTriggerEnter(platform::Collider& other) override;

  bool isOnce() const { return once; }
  bool isStopped() const { return stopped; }

 private:
  void CheckRay();
  platform::Routine Fill(platform::Ref<platform::GameObject> other);
  // Takes one of the pump's cans off it; a gone or missing last can leaves the pump as it is.
  static void UseCan(PetrolPumpManager& pump);
  static void PayCashBundle();

  platform::Ref<platform::Rigidbody> rb;
  platform::Ref<platform::PathFollower> sf;
  bool once = false;
  bool stopped = false;
};

}  // namespace game
