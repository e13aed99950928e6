// The game's ads facade: every ad the game asks for goes through here to the platform's ads
// service. A request that finds no ad ready calls the caller back at once, so the caller always
// goes on. One facade lives for the whole run: the first one created survives scene changes, and
// a later one removes its own object.
#pragma once

#include <functional>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/routines/routine.h"
#include "platform/services/ads_service.h"

namespace game {

class _Ads : public platform::Behaviour<_Ads> {
 public:
  static constexpr std::string_view kTypeName = "_Ads";
  static inline platform::Ref<_Ads> instance;

  // What the service is told at start-up; this game has one build, so one key.
  static constexpr std::string_view kAppKey = "oilsite";

  platform::BannerPosition bannerPosition = platform::BannerPosition::Top;
  bool hasBanner = false;

  template <class V>
  void Fields(V& v) {
    v("bannerPosition", bannerPosition);
  }
  template <class V>
  static void Operations(V& v) {
    v("HideBanner", &_Ads::HideBanner);
  }

  void Awake() override;
  void OnEnable() override;

  void ShowBanner(platform::BannerPosition _bannerPosition);
  void HideBanner();
  void ShowInterstitialAd(std::string_view location, std::function<void()> onContinueAction);
  void ShowRewardedAd(std::string_view location, std::function<void(bool)> onComplete);
  bool Is_RewardedVideoAvalaible() const;

  // Shows the banner again every 5 s while one is available, and tries again 17 s after one was
  // not. Nothing in the game starts it; a scene that wants banners does.
  platform::Routine BannerLoop();

 private:
  bool IsInterstitialAdLoaded() const;
  // The service calls these when the ad it showed is closed. The pending callbacks are kept by
  // the class, not the facade, so an ad closed after a scene change still reaches its caller.
  static void OnInterstitialAdClosedEvent();
  static void OnRewardedAdClosedEvent(bool rewardGiven);

  static inline std::function<void()> _onIntestitialAction;
  static inline std::function<void(bool)> _onResultAction;
};

}  // namespace game
