// Everything the site shows on top of the game for feel and guidance: the money and purchase
// effects and the first-loop guide with its edge marker. The game's frames feed it after they
// run; a picture of the scene gets its effects added before it is drawn. The HUD's sound switch
// turns these off with the sound. It reads the scene and never changes a hashed value, so a run
// plays the same with it or without it.
#pragma once

#include "app/effects/first_loop_guide.h"
#include "app/effects/money_effects.h"
#include "platform/scene/scene.h"
#include "platform/services/settings.h"
#include "render/draw_list.h"

namespace app {

class SiteEffects {
 public:
  // `newPlayer`: no balance was stored when the game began.
  SiteEffects(float frameSeconds, bool newPlayer, const platform::Settings* settings);

  void AfterFrame(const platform::Scene& scene, platform::Settings* settings);
  void AddTo(render::DrawList& list) const;

  const effects::MoneyEffects& money() const { return money_; }
  const effects::FirstLoopGuide& guide() const { return guide_; }

 private:
  float frameSeconds_;
  bool shown_ = true;
  effects::SiteIndex site_;
  effects::MoneyEffects money_;
  effects::FirstLoopGuide guide_;
};

}  // namespace app
