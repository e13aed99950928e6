// An ads service for trying the game's ads without a network: every ad is always ready. In a
// window each ad shown is a full-screen placeholder that the player closes; a rewarded video earns
// its reward when it was left open long enough to have been watched. With nobody to close it (a
// headless run, a screenshot) each ad is closed at once, a rewarded video as watched. Either way
// each one is written to the log, so a run shows when and how often the game asks for ads.
#pragma once

#include <string_view>

#include "platform/core/log.h"
#include "platform/scene/host.h"
#include "platform/services/ads_service.h"

namespace app {

class DemoAdsService final : public platform::AdsService {
 public:
  // Game time a rewarded placeholder must show before closing it earns the reward.
  static constexpr double kRewardedWatchSeconds = 5.0;

  // Closes every ad at once.
  explicit DemoAdsService(platform::Log& log) : log_(log) {}
  // Shows every ad as a placeholder in the current scene of `host`, until the player closes it.
  DemoAdsService(platform::Log& log, platform::Host& host) : log_(log), host_(&host) {}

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
  platform::Host* host_ = nullptr;
  bool initialised_ = false;
};

}  // namespace app
