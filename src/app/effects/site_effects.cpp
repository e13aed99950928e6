#include "app/effects/site_effects.h"

#include "game/presentation/sound_switch.h"

namespace app {

SiteEffects::SiteEffects(float frameSeconds, bool newPlayer, const platform::Settings* settings)
    : frameSeconds_(frameSeconds), guide_(newPlayer, settings) {}

void SiteEffects::AfterFrame(const platform::Scene& scene, platform::Settings* settings) {
  shown_ = !game::SoundSwitch::IsMuted(settings);
  site_.AfterFrame(scene);
  money_.AfterFrame(site_, frameSeconds_);
  guide_.AfterFrame(scene, site_, settings);
}

void SiteEffects::AddTo(render::DrawList& list) const {
  if (!shown_) return;
  money_.AddTo(list);
  guide_.AddTo(list);
}

}  // namespace app
