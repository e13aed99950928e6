// Asks the ads facade for an interstitial at a fixed interval of game time. The first one
// created is the one that counts; a later one stays in the scene, unregistered and idle. The
// countdown comes with the ads.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/ref.h"

namespace game {

class TimerAd : public platform::Behaviour<TimerAd> {
 public:
  static constexpr std::string_view kTypeName = "TimerAd";
  static inline platform::Ref<TimerAd> instance;

  void Awake() override {
    if (instance) return;
    instance = this;
  }
};

}  // namespace game
