// The ads mediation service as the game's ads facade sees it, and the service for builds without ads.
// Every callback is called once, on the game thread (inside a host frame), never from another thread.
#pragma once

#include <array>
#include <functional>
#include <string_view>

#include "platform/core/enum_names.h"

namespace platform {

enum class BannerPosition { Top = 0, Bottom = 1 };
constexpr std::array<EnumName<BannerPosition>, 2> EnumNames(BannerPosition) {
  return {{{"Top", BannerPosition::Top}, {"Bottom", BannerPosition::Bottom}}};
}
enum class BannerType { Banner = 0, SmartBanner = 1, Adaptive = 2 };

class AdsService {
 public:
  using ClosedCallback = std::function<void()>;
  using RewardedCallback = std::function<void(bool rewardEarned)>;

  virtual ~AdsService() = default;

  // Repeated calls count as one: the facade asks every time it is enabled.
  virtual void Initialise(std::string_view appKey) = 0;

  virtual bool IsBannerAvailable() const = 0;
  virtual void ShowBanner(BannerPosition position, BannerType type) = 0;
  virtual void HideBanner() = 0;

  // Loading starts fetching an ad; the availability test says when one can be shown.
  virtual void LoadInterstitial() = 0;
  virtual bool IsInterstitialAvailable() const = 0;
  // `onClosed` runs when the ad is closed; when none can be shown it runs at once.
  virtual void ShowInterstitial(ClosedCallback onClosed) = 0;

  virtual void LoadRewardedVideo() = 0;
  virtual bool IsRewardedVideoAvailable() const = 0;
  // `onClosed` runs when the video is closed, with whether the reward was earned; when none can be
  // shown it runs at once with false.
  virtual void ShowRewardedVideo(RewardedCallback onClosed) = 0;
};

// Nothing is ever available, so every request goes on at once without an ad.
class NoAdsService final : public AdsService {
 public:
  void Initialise(std::string_view) override {}
  bool IsBannerAvailable() const override { return false; }
  void ShowBanner(BannerPosition, BannerType) override {}
  void HideBanner() override {}
  void LoadInterstitial() override {}
  bool IsInterstitialAvailable() const override { return false; }
  void ShowInterstitial(ClosedCallback onClosed) override;
  void LoadRewardedVideo() override {}
  bool IsRewardedVideoAvailable() const override { return false; }
  void ShowRewardedVideo(RewardedCallback onClosed) override;
};

}  // namespace platform
