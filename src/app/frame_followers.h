// What follows every game frame, in every host and in one order: the frame's input is recorded
// before it runs, then the sound hears the frame and the effects follow it. The desktop session
// and the page both run their frames through one of these, so neither can leave one out or feed
// them in another order. Each is optional; none of them changes a hashed value.
#pragma once

#include <utility>

#include "app/effects/site_effects.h"
#include "app/sound/game_audio.h"
#include "platform/input/input.h"
#include "platform/input/input_recording.h"
#include "platform/scene/host.h"

namespace app {

struct FrameFollowers {
  platform::InputRecorder* recorder = nullptr;
  GameAudio* audio = nullptr;
  SiteEffects* effects = nullptr;

  void RunFrame(platform::Host& host, float frameSeconds, platform::InputFrame input) const {
    if (recorder) recorder->Add(input);
    host.RunFrame(frameSeconds, std::move(input));
    platform::Scene& scene = host.scene();
    if (audio) audio->AfterFrame(scene);
    if (effects) effects->AfterFrame(scene, scene.persistentSettings());
  }
};

}  // namespace app
