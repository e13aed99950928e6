// The no-ads service lets every caller go on at once; the scripted double behaves like a real
// service towards the facade: one ad of a kind at a time, each callback once.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/services/ads_service.h"
#include "support/scripted_ads_service.h"

namespace platform {
namespace {

using ::testing::ElementsAre;

TEST(NoAdsService, OffersNothingAndCallsBackAtOnce) {
  NoAdsService ads;
  ads.Initialise("key");
  EXPECT_FALSE(ads.IsBannerAvailable());
  EXPECT_FALSE(ads.IsInterstitialAvailable());
  EXPECT_FALSE(ads.IsRewardedVideoAvailable());
  int closed = 0;
  std::vector<bool> rewards;
  ads.ShowInterstitial([&] { ++closed; });
  ads.ShowRewardedVideo([&](bool earned) { rewards.push_back(earned); });
  ads.ShowInterstitial(nullptr);
  ads.ShowRewardedVideo(nullptr);
  EXPECT_EQ(closed, 1);
  EXPECT_THAT(rewards, ElementsAre(false));
}

TEST(ScriptedAdsService, RecordsOperationsInOrder) {
  ScriptedAdsService ads;
  ads.Initialise("app-key");
  ads.SetBannerAvailable(true);
  EXPECT_TRUE(ads.IsBannerAvailable());
  ads.ShowBanner(BannerPosition::Bottom, BannerType::SmartBanner);
  EXPECT_EQ(ads.Banner(), "Bottom, SmartBanner");
  ads.HideBanner();
  EXPECT_EQ(ads.Banner(), std::nullopt);
  ads.LoadInterstitial();
  EXPECT_FALSE(ads.IsInterstitialAvailable());
  EXPECT_TRUE(ads.IsInitialised());
  EXPECT_THAT(ads.Calls(),
              ElementsAre("Initialise(app-key)", "IsBannerAvailable", "ShowBanner(Bottom, SmartBanner)",
                          "HideBanner", "LoadInterstitial", "IsInterstitialAvailable"));
}

TEST(ScriptedAdsService, InterstitialClosesOnceWhenTheTestSays) {
  ScriptedAdsService ads;
  ads.SetInterstitialAvailable(true);
  int closed = 0;
  ads.ShowInterstitial([&] { ++closed; });
  EXPECT_TRUE(ads.IsInterstitialOpen());
  EXPECT_FALSE(ads.IsInterstitialAvailable()) << "one interstitial at a time";
  EXPECT_EQ(closed, 0);
  EXPECT_TRUE(ads.CloseInterstitial());
  EXPECT_FALSE(ads.CloseInterstitial());
  EXPECT_EQ(closed, 1);
}

TEST(ScriptedAdsService, UnavailableAdsCallBackAtOnce) {
  ScriptedAdsService ads;
  int closed = 0;
  std::vector<bool> rewards;
  ads.ShowInterstitial([&] { ++closed; });
  ads.ShowRewardedVideo([&](bool earned) { rewards.push_back(earned); });
  EXPECT_EQ(closed, 1);
  EXPECT_THAT(rewards, ElementsAre(false));
  EXPECT_FALSE(ads.IsInterstitialOpen());
  EXPECT_FALSE(ads.IsRewardedVideoOpen());
}

TEST(ScriptedAdsService, RewardedVideoPassesTheRewardAndMayChainTheNext) {
  ScriptedAdsService ads;
  ads.SetRewardedVideoAvailable(true);
  std::vector<bool> rewards;
  std::function<void(bool)> onClosed = [&](bool earned) {
    rewards.push_back(earned);
    if (rewards.size() == 1) ads.ShowRewardedVideo(onClosed);
  };
  ads.ShowRewardedVideo(onClosed);
  EXPECT_TRUE(ads.CloseRewardedVideo(true));
  EXPECT_TRUE(ads.IsRewardedVideoOpen()) << "the callback asked for the next video";
  EXPECT_TRUE(ads.CloseRewardedVideo(false));
  EXPECT_THAT(rewards, ElementsAre(true, false));
}

}  // namespace
}  // namespace platform
