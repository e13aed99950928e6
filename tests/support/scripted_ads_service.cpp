// The test double of the ads service.
#include "support/scripted_ads_service.h"

#include <fmt/format.h>
#include <utility>

namespace platform {
namespace {

std::string_view Name(BannerPosition position) {
  return position == BannerPosition::Top ? "Top" : "Bottom";
}

std::string_view Name(BannerType type) {
  switch (type) {
    case BannerType::Banner:
      return "Banner";
    case BannerType::SmartBanner:
      return "SmartBanner";
    case BannerType::Adaptive:
      return "Adaptive";
  }
  return "?";
}

}  // namespace

void ScriptedAdsService::Initialise(std::string_view appKey) {
  Record(fmt::format("Initialise({})", appKey));
  initialised_ = true;
}

bool ScriptedAdsService::IsBannerAvailable() const {
  Record("IsBannerAvailable");
  return bannerAvailable_;
}

void ScriptedAdsService::ShowBanner(BannerPosition position, BannerType type) {
  const std::string banner = fmt::format("{}, {}", Name(position), Name(type));
  Record(fmt::format("ShowBanner({})", banner));
  if (bannerAvailable_) banner_ = banner;
}

void ScriptedAdsService::HideBanner() {
  Record("HideBanner");
  banner_.reset();
}

void ScriptedAdsService::LoadInterstitial() {
  Record("LoadInterstitial");
}

bool ScriptedAdsService::IsInterstitialAvailable() const {
  Record("IsInterstitialAvailable");
  return interstitialAvailable_ && !IsInterstitialOpen();
}

void ScriptedAdsService::ShowInterstitial(ClosedCallback onClosed) {
  Record("ShowInterstitial");
  if (!interstitialAvailable_ || IsInterstitialOpen()) {
    if (onClosed) onClosed();
    return;
  }
  interstitialClosed_ = onClosed ? std::move(onClosed) : [] {};
}

void ScriptedAdsService::LoadRewardedVideo() {
  Record("LoadRewardedVideo");
}

bool ScriptedAdsService::IsRewardedVideoAvailable() const {
  Record("IsRewardedVideoAvailable");
  return rewardedVideoAvailable_ && !IsRewardedVideoOpen();
}

void ScriptedAdsService::ShowRewardedVideo(RewardedCallback onClosed) {
  Record("ShowRewardedVideo");
  if (!rewardedVideoAvailable_ || IsRewardedVideoOpen()) {
    if (onClosed) onClosed(false);
    return;
  }
  rewardedClosed_ = onClosed ? std::move(onClosed) : [](bool) {};
}

bool ScriptedAdsService::CloseInterstitial() {
  if (!IsInterstitialOpen()) return false;
  // Taken out first: the callback may well ask for the next ad.
  const ClosedCallback onClosed = std::exchange(interstitialClosed_, nullptr);
  onClosed();
  return true;
}

bool ScriptedAdsService::CloseRewardedVideo(bool rewardEarned) {
  if (!IsRewardedVideoOpen()) return false;
  const RewardedCallback onClosed = std::exchange(rewardedClosed_, nullptr);
  onClosed(rewardEarned);
  return true;
}

}  // namespace platform
