#include "game/ads/ads.h"

#include <utility>

#include "platform/core/game_object.h"
#include "platform/scene/scene.h"

namespace game {

namespace {

// A run without an ads service never has an ad ready, so every request goes on at once.
bool Available(const platform::AdsService* service, bool (platform::AdsService::*test)() const) {
  return service && (service->*test)();
}

}  // namespace

void _Ads::Awake() {
  if (!instance) {
    gameObject().KeepAcrossScenes();
    instance = this;
  } else if (instance.Get() != this) {
    scene().Destroy(gameObject());
  }
}

void _Ads::OnEnable() {
  if (platform::AdsService* service = scene().adsService()) service->Initialise(kAppKey);
}

void _Ads::ShowBanner(platform::BannerPosition _bannerPosition) {
  bannerPosition = _bannerPosition;
  if (platform::AdsService* service = scene().adsService())
    service->ShowBanner(bannerPosition, platform::BannerType::SmartBanner);
}

void _Ads::HideBanner() {
  if (platform::AdsService* service = scene().adsService()) service->HideBanner();
}

void _Ads::ShowInterstitialAd(std::string_view, std::function<void()> onContinueAction) {
  const bool loaded = IsInterstitialAdLoaded();
  _onIntestitialAction = std::move(onContinueAction);
  if (!_onIntestitialAction) return;
  if (!loaded) {
    // Called from a copy: the callback may itself ask for the next ad, which replaces the field.
    const std::function<void()> onContinue = _onIntestitialAction;
    onContinue();
    return;
  }
  scene().adsService()->ShowInterstitial(&_Ads::OnInterstitialAdClosedEvent);
}

void _Ads::ShowRewardedAd(std::string_view, std::function<void(bool)> onComplete) {
  _onResultAction = std::move(onComplete);
  const bool available = Is_RewardedVideoAvalaible();
  if (!_onResultAction) return;
  if (!available) {
    const std::function<void(bool)> complete = _onResultAction;
    complete(false);
    return;
  }
  scene().adsService()->ShowRewardedVideo(&_Ads::OnRewardedAdClosedEvent);
}

bool _Ads::Is_RewardedVideoAvalaible() const {
  return Available(scene().adsService(), &platform::AdsService::IsRewardedVideoAvailable);
}

bool _Ads::IsInterstitialAdLoaded() const {
  return Available(scene().adsService(), &platform::AdsService::IsInterstitialAvailable);
}

void _Ads::OnInterstitialAdClosedEvent() {
  if (!_onIntestitialAction) return;
  // Called from a copy, as the callback may replace the field while it runs; the field is cleared
  // after the call, so a request made from inside it gives up its own pending callback.
  const std::function<void()> onContinue = _onIntestitialAction;
  onContinue();
  _onIntestitialAction = nullptr;
}

void _Ads::OnRewardedAdClosedEvent(bool rewardGiven) {
  if (_onResultAction) {
    const std::function<void(bool)> complete = _onResultAction;
    complete(rewardGiven);
  }
  _onResultAction = nullptr;
}

platform::Routine _Ads::BannerLoop() {
  // After no banner was available the loop begins again, first wait included: one routine that
  // goes round for ever does what starting a fresh one each time would.
  while (true) {
    co_await platform::WaitSeconds(2.0f);
    while (true) {
      hasBanner = Available(scene().adsService(), &platform::AdsService::IsBannerAvailable);
      if (!hasBanner) break;
      co_await platform::WaitSeconds(5.0f);
      ShowBanner(bannerPosition);
    }
    co_await platform::WaitSeconds(15.0f);
  }
}

}  // namespace game
