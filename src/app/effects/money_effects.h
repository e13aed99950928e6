// The moments money and purchases are seen by: "+10" over the worker and a bill flying to the cash
// pill, which pulses, for each bundle collected; the price ticking down with a "-100" and a ring
// on the pad at each buy step; a bought object popping in with a burst; a gush of oil and a
// reward when a drill finishes. It notices these by comparing the scene with the frame before,
// ages its effects by game frames, and adds them to a draw list; it never writes the scene.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "app/effects/site_index.h"
#include "app/oil_flows_seen.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/scene/scene.h"
#include "render/draw_list.h"

namespace app::effects {

class MoneyEffects {
 public:
  enum class Kind { CashPop, BillToPill, PillPulse, PricePop, PadPulse, PopIn, Burst, Gush, Reward };
  struct Effect {
    Kind kind;
    float age = 0.0f;
    glm::vec3 at{0.0f};
    std::int32_t amount = 0;
    platform::Ref<platform::GameObject> object;  // what pops in
  };

  static float LifeOf(Kind kind);

  void AfterFrame(const SiteIndex& site, float frameSeconds);
  // The effects under way, over the scene that `list` already holds.
  void AddTo(render::DrawList& list) const;
  const std::vector<Effect>& effects() const { return effects_; }

 private:
  struct UnlockSeen {
    platform::Ref<platform::GameObject> object;
    bool active = false;
  };

  void Start(Kind kind, glm::vec3 at, std::int32_t amount = 0,
             platform::Ref<platform::GameObject> object = {});
  void SeeCash();
  void SeeZones(const SiteIndex& site);
  void SeeUnlocks();
  void SeeFlows();
  void AddPopIn(render::DrawList& list, const Effect& effect) const;
  void AddScreenEffect(render::DrawList& list, const Effect& effect) const;

  bool first_ = true;
  std::int32_t balance_ = 0;
  std::vector<UnlockSeen> unlocks_;
  OilFlowsSeen flows_;
  std::vector<Effect> effects_;
  // Where the worker and the cash pill were at the last look, for the effects drawn from them.
  glm::vec3 worker_{0.0f};
  platform::Ref<platform::GameObject> cashLabel_;
};

}  // namespace app::effects
