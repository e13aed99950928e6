#include "app/demo_ads_service.h"

#include <fmt/format.h>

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
  log_.Write("demo ads: interstitial shown and closed");
  if (onClosed) onClosed();
}

void DemoAdsService::ShowRewardedVideo(RewardedCallback onClosed) {
  log_.Write("demo ads: rewarded video watched");
  if (onClosed) onClosed(true);
}

}  // namespace app
