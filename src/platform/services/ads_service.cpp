// The service for builds without ads.
#include "platform/services/ads_service.h"

namespace platform {

void NoAdsService::ShowInterstitial(ClosedCallback onClosed) {
  if (onClosed) onClosed();
}

void NoAdsService::ShowRewardedVideo(RewardedCallback onClosed) {
  if (onClosed) onClosed(false);
}

}  // namespace platform
