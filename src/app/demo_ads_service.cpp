/*
 * Answers each request for an ad in one of two ways, chosen by whether a host was given. Without
 * one, the close callback runs before the call returns. With one, a placeholder goes up in the
 * host's current scene and the callback waits inside its close handler. Banners are only logged.
 * The handlers write to the log through this service, so both must outlive a placeholder that is
 * still showing.
 */
#include "app/demo_ads_service.h"

#include <utility>

#include <fmt/format.h>

#include "app/demo_ad_placeholder.h"

namespace app {

void DemoAdsService::Initialise(std::string_view appKey) {
  if (initialised_) return;
  initialised_ = true;
  log_.Write(fmt::format("demo ads: ready for {}", appKey));
}

void DemoAdsService::ShowBanner(platform::BannerPosition position, platform::BannerType) {
  log_.Write(position == platform::BannerPosition::Top ? "demo ads: banner at the top"
                                                       : "demo ads: banner at the bottom");
}

void DemoAdsService::HideBanner() {
  log_.Write("demo ads: banner hidden");
}

void DemoAdsService::ShowInterstitial(ClosedCallback onClosed) {
  if (!host_) {
    log_.Write("demo ads: interstitial shown and closed");
    if (onClosed) onClosed();
    return;
  }
  log_.Write("demo ads: interstitial shown");
  DemoAdPlaceholder::Show(host_->scene(), "Advertisement (demo)",
                          [this, onClosed = std::move(onClosed)](double) {
                            log_.Write("demo ads: interstitial closed");
                            if (onClosed) onClosed();
                          });
}

void DemoAdsService::ShowRewardedVideo(RewardedCallback onClosed) {
  if (!host_) {
    log_.Write("demo ads: rewarded video watched");
    if (onClosed) onClosed(true);
    return;
  }
  log_.Write("demo ads: rewarded video shown");
  DemoAdPlaceholder::Show(host_->scene(), "Rewarded video (demo)",
                          [this, onClosed = std::move(onClosed)](double shownSeconds) {
                            // Reaching the limit counts: closing at 5.0 seconds earns the reward,
                            // at 4.9 it does not, and the callback runs either way.
                            const bool earned = shownSeconds >= kRewardedWatchSeconds;
                            log_.Write(earned ? "demo ads: rewarded video watched"
                                              : "demo ads: rewarded video closed early, no reward");
                            if (onClosed) onClosed(earned);
                          });
}

}  // namespace app
