// Asks the ads facade for an interstitial every `delay` seconds of game time. The first one
// created registers and starts its countdown from `delay`; a later one stays in the scene
// unregistered, counting down from whatever `timer` the scene gave it.
#pragma once

#include <string_view>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace game {

class TimerAd : public platform::Behaviour<TimerAd> {
 public:
  static constexpr std::string_view kTypeName = "TimerAd";
  static inline platform::Ref<TimerAd> instance;

  static constexpr std::string_view kLogLine = "TImer Up ad";
  static constexpr std::string_view kLocation = "InterstitialAd";

  float delay = 2.0f;
  float timer = 0.0f;

  template <class V>
  void Fields(V& v) {
    v("delay", delay);
    v("timer", timer);
  }

  void Awake() override;
  // Counts physics steps, so the interval is game time, whatever the frame rate.
  void FixedUpdate() override;
};

}  // namespace game
