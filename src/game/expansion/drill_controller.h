// A drill rig's controller: while the rig is shown, holding the pointer sinks and spins the
// drill bit, takes the debris down with it and moves the depth marker down the drill bar. Once
// the bit is deep enough the finish shows the site's oil flow, gives the view back to the main
// camera, takes the bar off screen, hides the rig and shows the player worker again.
#pragma once

#include <string_view>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/graphics/animator.h"
#include "platform/physics/rigidbody.h"
#include "platform/routines/routine.h"

namespace game {

class DrillController : public platform::Behaviour<DrillController> {
 public:
  static constexpr std::string_view kTypeName = "DrillController";
  static constexpr std::string_view kShakeId = "Shake";
  // Every held frame the bit's step grows by this much: the longer the hold, the faster it sinks.
  static constexpr float kStepGrowth = -0.00016f;
  // The bit's world height below which the site is drilled.
  static constexpr float kDrilledHeight = -1.6f;
  static constexpr float kBitSeconds = 0.6f;
  static constexpr float kArrowDrop = 7.0f;
  static constexpr float kArrowSeconds = 0.6f;
  static constexpr float kDebrisSeconds = 0.65f;
  static constexpr platform::Vec3 kSpin{0.0f, 360.0f, 0.0f};
  static constexpr float kSpinSeconds = 0.2f;
  // The finish: the oil shows, then the view and the bar go back, then the rig goes.
  static constexpr float kFinishStepSeconds = 0.5f;

  platform::Ref<platform::GameObject> drill;
  platform::Ref<platform::GameObject> debrisParticle;
  platform::Ref<platform::GameObject> fillBlend;
  platform::Ref<platform::GameObject> drillShake;
  float speed = 0.0f;
  float scaleValue = 0.0f;  // the bit's step per held frame, downwards
  float drillValue = 0.0f;

  template <class V>
  void Fields(V& v) {
    v("drill", drill);
    v("debrisParticle", debrisParticle);
    v("fillBlend", fillBlend);
    v("drillShake", drillShake);
    v("speed", speed);
    v("scaleValue", scaleValue);
    v("drillValue", drillValue);
  }
  template <class V>
  static void Operations(V& v) {
    v("FinishDrilled", &DrillController::FinishDrilled);
  }

  void Start() override;
  void Update() override;

  bool isCanDrill() const { return canDrill; }

 private:
  void Drill();
  platform::Routine Drilled();
  // The finish's last step. It hides the rig this controller sits on, which would end a routine
  // in the middle of the step, so it runs as a delayed call instead and goes to its end.
  void FinishDrilled();

  float blendValue = 0.0f;
  bool canDrill = true;
  platform::Ref<platform::Rigidbody> rb;
  platform::Ref<platform::Animator> animator;
};

}  // namespace game
