// An ads service driven by a test: it records every operation asked of it, offers only what the test
// makes available, and closes an ad when the test says so. One ad of a kind is open at a time.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/ads_service.h"

namespace platform {

class ScriptedAdsService final : public AdsService {
 public:
  void Initialise(std::string_view appKey) override;
  bool IsBannerAvailable() const override;
  void ShowBanner(BannerPosition position, BannerType type) override;
  void HideBanner() override;
  void LoadInterstitial() override;
  bool IsInterstitialAvailable() const override;
  void ShowInterstitial(ClosedCallback onClosed) override;
  void LoadRewardedVideo() override;
  bool IsRewardedVideoAvailable() const override;
  void ShowRewardedVideo(RewardedCallback onClosed) override;

  // Nothing is available until the test says so. An open ad makes its kind unavailable.
  void SetBannerAvailable(bool available) { bannerAvailable_ = available; }
  void SetInterstitialAvailable(bool available) { interstitialAvailable_ = available; }
  void SetRewardedVideoAvailable(bool available) { rewardedVideoAvailable_ = available; }

  // Every operation in order, availability tests included, e.g. "Initialise(key)",
  // "IsInterstitialAvailable", "ShowBanner(Bottom, SmartBanner)".
  const std::vector<std::string>& Calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }

  bool IsInitialised() const { return initialised_; }
  // Where the banner is shown and of which kind; empty while hidden.
  std::optional<std::string> Banner() const { return banner_; }
  bool IsInterstitialOpen() const { return static_cast<bool>(interstitialClosed_); }
  bool IsRewardedVideoOpen() const { return static_cast<bool>(rewardedClosed_); }

  // Closes the open ad and calls its callback once; false when none is open.
  bool CloseInterstitial();
  bool CloseRewardedVideo(bool rewardEarned);

 private:
  void Record(std::string call) const { calls_.push_back(std::move(call)); }

  bool bannerAvailable_ = false;
  bool interstitialAvailable_ = false;
  bool rewardedVideoAvailable_ = false;
  bool initialised_ = false;
  std::optional<std::string> banner_;
  ClosedCallback interstitialClosed_;
  RewardedCallback rewardedClosed_;
  mutable std::vector<std::string> calls_;
};

}  // namespace platform
