// The manager of the cash pile and of the drill sites. Cash side: the bundle templates and the
// marker at which a paying car puts the next bundle. Drill side: the site being drilled, the
// player worker it takes over, the oil flow of each site, and the routine that walks the worker
// onto a rig and hands the view to the rig's camera.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/template_ref.h"
#include "platform/core/transform.h"
#include "platform/routines/routine.h"

namespace game {

class GameManager : public platform::Behaviour<GameManager> {
 public:
  static constexpr std::string_view kTypeName = "GameManager";
  static inline platform::Ref<GameManager> instance;

  // The marker moves up less per placed bundle than it moves down per collected one.
  static constexpr float kRaiseStep = 0.166f;
  static constexpr float kDecreaseStep = 0.33f;

  // Where a drill sequence puts the depth marker back to on its bar, in the bar's units.
  static constexpr platform::Vec3 kArrowStart{44.0f, 358.0f, 0.0f};
  // The worker glides onto the rig and turns to face the rig's camera in this time.
  static constexpr float kGlideSeconds = 0.5f;
  // From the drill camera taking over to the drilling hint fading in.
  static constexpr float kFadeInDelaySeconds = 0.9f;

  platform::TemplateRef cash;                  // the bundle thrown into a buy zone
  platform::TemplateRef cashStack;             // the bundle a paying car puts on the pile
  platform::Ref<platform::Transform> cashPos;  // where the next bundle goes

  platform::Ref<platform::GameObject> plane;  // "FadeIn" when drilling can begin, "FadeOut" when done
  platform::Ref<platform::GameObject> drillComponents;
  platform::Ref<platform::GameObject> drillParent;
  platform::Ref<platform::GameObject> drillPlayer;
  platform::Ref<platform::GameObject> drillMachine;
  // The player worker: the oil pumps read its PlayerController's carry limit through it, and a
  // drill sequence hides it while the rig is worked.
  platform::Ref<platform::GameObject> mainPlayer;
  std::vector<platform::Ref<platform::GameObject>> flowParticle;  // by drill id
  platform::Ref<platform::GameObject> oilPumpMachine;
  platform::Ref<platform::GameObject> refinerMachine;
  platform::Ref<platform::GameObject> petrolPump;
  // The site being drilled, or drilled last; the entry into a drill site sets it.
  std::int32_t drillId = 0;

  template <class V>
  void Fields(V& v) {
    v("cash", cash);
    v("cashStack", cashStack);
    v("cashPos", cashPos);
    v("plane", plane);
    v("drillComponents", drillComponents);
    v("drillParent", drillParent);
    v("drillPlayer", drillPlayer);
    v("drillMachine", drillMachine);
    v("mainPlayer", mainPlayer);
    v("flowParticle", flowParticle);
    v("oilPumpMachine", oilPumpMachine);
    v("refinerMachine", refinerMachine);
    v("petrolPump", petrolPump);
    v("drillId", drillId);
  }
  template <class V>
  static void Operations(V& v) {
    v("RaiseCashPos", &GameManager::RaiseCashPos);
    v("DecreaseCashPos", &GameManager::DecreaseCashPos);
    v("DrillCall", &GameManager::DrillCall);
    v("FlowParticlesInActive", &GameManager::FlowParticlesInActive);
  }

  void Awake() override { instance = this; }
  void Start() override;

  void RaiseCashPos();
  void DecreaseCashPos();
  // A paying car's bundle: a copy of `cashStack` at the marker, then the marker goes up. Its
  // trigger reaches down to the pile's floor, so a worker walking onto the pile touches every
  // bundle on it however high the pile has grown.
  platform::GameObject& PlaceCashBundle();

  // Starts the drill sequence of the site `drillId` names; returns at once.
  void DrillCall();
  // Stops the oil flow of the site `drillId` names.
  void FlowParticlesInActive();

 private:
  platform::Routine Drill();
  // Whether `drillId` names a rig, a drill camera and a flow effect alike.
  bool IsDrillSite(std::int32_t id) const;
  void ReachDownToPileFloor(platform::GameObject& bundle) const;

  // The height at which the scene put the marker. Collecting lowers it twice as fast as placing
  // raises it, so without this floor the pile would sink into the ground and its bundles could
  // no longer be reached.
  float cashPosFloor = 0.0f;
};

}  // namespace game
