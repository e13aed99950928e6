#include "game/ads/timer_ad.h"

#include <functional>

#include "game/ads/ads.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace game {

namespace {

// The game goes on the same whether or not the ad was shown, so every request shares one
// continue action that does nothing.
const std::function<void()>& ContinueGame() {
  static const std::function<void()> nothing = [] {};
  return nothing;
}

}  // namespace

void TimerAd::Awake() {
  if (instance) return;
  instance = this;
  timer = delay;
}

void TimerAd::FixedUpdate() {
  timer -= time().fixedDeltaTime;
  if (timer > 0.0f) return;
  timer = delay;
  log().Write(kLogLine);
  // Without a facade there is no one to ask; the next try comes after `delay` as usual.
  if (_Ads* ads = _Ads::instance.Get()) ads->ShowInterstitialAd(kLocation, ContinueGame());
}

}  // namespace game
