// An ads service for trying the game's ads without a network: every ad is always ready, and
// each one shown is written to the log and closed at once (a rewarded video as watched), so a
// run shows when and how often the game asks for ads. No placeholder is drawn yet.
#pragma once

#include <string_view>

#include "platform/ads_service.h"
#include "platform/log.h"

namespace app {

class DemoAdsService final : public platform::AdsService {
 public:
  explicit DemoAdsService(platform::Log& log) : log_(log) {}

  void Initialise(std::string_view appKey) override;
  bool IsBannerAvailable() const override { return true; }
  void ShowBanner(platform::BannerPosition position, platform::BannerType type) override;
  void HideBanner() override;
  void LoadInterstitial() override {}
  bool IsInterstitialAvailable() const override { return true; }
  void ShowInterstitial(ClosedCallback onClosed) override;
  void LoadRewardedVideo() override {}
  bool IsRewardedVideoAvailable() const override { return true; }
  void ShowRewardedVideo(RewardedCallback onClosed) override;

 private:
  platform::Log& log_;
  bool initialised_ = false;
};

}  // namespace app
