// The ads facade against a scripted service: what each request asks of the service, when the
// caller is called back, and the banner loop's timing in game time.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/ads/ads.h"
#include "support/host_fixture.h"
#include "support/scripted_ads_service.h"

namespace {

using game::_Ads;
using platform::BannerPosition;
using testing::ElementsAre;

// Drives the ads facade, a component living in a scene, against a service that records the calls
// it gets and opens or closes ads when the test says so. A test sets what is available, makes a
// request through the facade, then compares the recorded calls and the number of callbacks. The
// service is installed before the facade's scene loads, because enabling the facade is what asks
// it to initialise. Pending callbacks are shared by the class, so the fixture drops them before a
// test begins.
class AdsTest : public testing_support::HostFixture {
 protected:
  AdsTest() {
    host().UseAdsService(&service);
    auto next = host().NewScene();
    next->CreateObject("Ads").AddComponent<_Ads>();
    host().LoadScene(std::move(next));
    Frames(1);
    facade = _Ads::instance.Get();
    // The pending callbacks belong to the class and outlive a test; an empty request drops them.
    facade->ShowInterstitialAd("", nullptr);
    facade->ShowRewardedAd("", nullptr);
    // Comes last, so the calls made during setup do not show up in the exact lists the tests
    // compare.
    service.ClearCalls();
  }

  // Matches the whole recorded text, arguments included: "ShowInterstitial" does not count
  // "IsInterstitialAvailable", and a banner call has to be given with its position and size.
  int CountCalls(std::string_view call) const {
    return static_cast<int>(std::count(service.Calls().begin(), service.Calls().end(), call));
  }

  platform::ScriptedAdsService service;
  _Ads* facade = nullptr;
  int continued = 0;
  std::function<void()> onContinue = [this] { ++continued; };
};

TEST_F(AdsTest, EnablingTheFacadeAsksTheServiceToInitialiseEveryTime) {
  EXPECT_TRUE(service.IsInitialised());
  // Switching the object off and on enables it a second time. The call from setup was cleared, so
  // the one entry expected belongs to this second enabling.
  facade->gameObject().SetActive(false);
  facade->gameObject().SetActive(true);
  EXPECT_THAT(service.Calls(), ElementsAre("Initialise(oilsite)"));
}

TEST_F(AdsTest, WithNoInterstitialReadyTheCallerGoesOnAtOnceAndNothingIsShown) {
  facade->ShowInterstitialAd("InterstitialAd", onContinue);
  EXPECT_EQ(continued, 1);
  // The exact list also proves that ShowInterstitial was not called.
  EXPECT_THAT(service.Calls(), ElementsAre("IsInterstitialAvailable"));
}

TEST_F(AdsTest, AShownInterstitialCallsTheCallerBackOnceWhenClosed) {
  service.SetInterstitialAvailable(true);
  facade->ShowInterstitialAd("InterstitialAd", onContinue);
  EXPECT_TRUE(service.IsInterstitialOpen());
  EXPECT_EQ(continued, 0) << "the game waits for the ad to close";
  EXPECT_THAT(service.Calls(), ElementsAre("IsInterstitialAvailable", "ShowInterstitial"));

  ASSERT_TRUE(service.CloseInterstitial());
  EXPECT_EQ(continued, 1);
  // With no ad open the scripted close returns false and sends no event, so the count stays at 1.
  EXPECT_FALSE(service.CloseInterstitial());
  EXPECT_EQ(continued, 1);
}

TEST_F(AdsTest, ANewRequestReplacesThePendingCallback) {
  service.SetInterstitialAvailable(true);
  int first = 0;
  facade->ShowInterstitialAd("First", [&] { ++first; });
  // The first ad is still open, so nothing is ready: the second caller goes on at once, and its
  // callback is the one left pending for the open ad.
  facade->ShowInterstitialAd("Second", onContinue);
  EXPECT_EQ(continued, 1);
  service.CloseInterstitial();
  EXPECT_EQ(first, 0);
  // One call came at once from the second request and one from closing the ad, which makes two;
  // the first caller is not told at all.
  EXPECT_EQ(continued, 2);
}

TEST_F(AdsTest, ARequestWithoutACallbackShowsNothingAndAClosedEventWithNothingPendingDoesNothing) {
  service.SetInterstitialAvailable(true);
  facade->ShowInterstitialAd("First", onContinue);
  facade->ShowInterstitialAd("Dropped", nullptr);
  EXPECT_EQ(CountCalls("ShowInterstitial"), 1) << "the dropped request shows no ad";
  ASSERT_TRUE(service.CloseInterstitial());
  EXPECT_EQ(continued, 0) << "the pending callback went with the dropped request";
  // Closing with nothing pending is a normal case for the facade, so it must not log a failure
  // either.
  EXPECT_THAT(log().lines(), testing::IsEmpty());
}

TEST_F(AdsTest, ARewardedRequestWithNoVideoReadyAnswersFalseAtOnce) {
  std::vector<bool> answers;
  EXPECT_FALSE(facade->Is_RewardedVideoAvalaible());
  facade->ShowRewardedAd("Reward", [&](bool earned) { answers.push_back(earned); });
  EXPECT_THAT(answers, ElementsAre(false));
  EXPECT_EQ(CountCalls("ShowRewardedVideo"), 0);
}

TEST_F(AdsTest, AWatchedRewardedVideoAnswersOnceWithWhetherTheRewardWasEarned) {
  // Both outcomes are tried, so an answer that was fixed, or left over from the round before,
  // would fail one of them.
  for (const bool earned : {true, false}) {
    std::vector<bool> answers;
    service.SetRewardedVideoAvailable(true);
    EXPECT_TRUE(facade->Is_RewardedVideoAvalaible());
    facade->ShowRewardedAd("Reward", [&](bool e) { answers.push_back(e); });
    EXPECT_TRUE(answers.empty());
    ASSERT_TRUE(service.CloseRewardedVideo(earned));
    EXPECT_THAT(answers, ElementsAre(earned));
  }
  service.SetRewardedVideoAvailable(true);
  facade->ShowRewardedAd("Reward", nullptr);
  EXPECT_FALSE(service.IsRewardedVideoOpen()) << "no callback, no video";
}

TEST_F(AdsTest, ShowBannerRemembersWhereAndAsksForASmartBanner) {
  service.SetBannerAvailable(true);
  facade->ShowBanner(BannerPosition::Bottom);
  EXPECT_EQ(facade->bannerPosition, BannerPosition::Bottom);
  EXPECT_EQ(service.Banner(), "Bottom, SmartBanner");
  facade->HideBanner();
  EXPECT_EQ(service.Banner(), std::nullopt);
}

TEST_F(AdsTest, TheBannerLoopShowsEveryFiveSecondsWhileBannersComeAndRetriesSeventeenSecondsAfterNone) {
  service.SetBannerAvailable(true);
  facade->bannerPosition = BannerPosition::Bottom;
  // The times below are counted from here, as setup has already used up some game time.
  const double start = scene().time().time;
  facade->StartRoutine(facade->BannerLoop());
  std::vector<int> asked;
  std::vector<int> shown;
  // Ends after the show at 51 s and before the next turn, due at 56 s.
  while (scene().time().time - start < 53.0) {
    // Cleared before each frame, so a recorded call belongs to the frame that has just run.
    service.ClearCalls();
    Frames(1);
    const int at = static_cast<int>(scene().time().time - start);  // whole seconds, just after the wait
    if (CountCalls("IsBannerAvailable") > 0) asked.push_back(at);
    if (CountCalls("ShowBanner(Bottom, SmartBanner)") > 0) shown.push_back(at);
    // True for each frame of that second, which does no harm because setting the same value again
    // changes nothing.
    if (at == 10) service.SetBannerAvailable(false);  // none from 10 s to 35 s
    if (at == 35) service.SetBannerAvailable(true);
    // The last ask was at 12 s and found none, and the next is not due until 29 s, so the flag has
    // to be false throughout this second.
    if (at == 20) {
      EXPECT_FALSE(facade->hasBanner);
    }
  }
  // Asks at 2 and 7 s find a banner, so the next turn comes 5 s later. From 12 s there is none, so
  // the waits are 17 s: 12 + 17 = 29 and 29 + 17 = 46. Banners are back by then, and 46 + 5 = 51.
  EXPECT_THAT(asked, ElementsAre(2, 7, 12, 29, 46, 51));
  // A show comes five seconds after an ask that found a banner, not with that ask. This is why 2
  // and 46 are absent, and why 12 is present although banners stopped at 10 s: the ask at 7 s had
  // found one.
  EXPECT_THAT(shown, ElementsAre(7, 12, 51));
  EXPECT_TRUE(facade->hasBanner);
}

TEST_F(AdsTest, WithoutAnAdsServiceEveryRequestGoesOnAtOnce) {
  // Taken away after the facade was enabled with it. The empty call list at the end shows that the
  // facade holds on to no earlier service.
  host().UseAdsService(nullptr);
  facade->ShowInterstitialAd("InterstitialAd", onContinue);
  std::vector<bool> answers;
  facade->ShowRewardedAd("Reward", [&](bool earned) { answers.push_back(earned); });
  // Banner requests have no callback to answer, so getting through them without a service is the
  // whole check.
  facade->ShowBanner(BannerPosition::Bottom);
  facade->HideBanner();
  EXPECT_EQ(continued, 1);
  EXPECT_THAT(answers, ElementsAre(false));
  EXPECT_FALSE(facade->Is_RewardedVideoAvalaible());
  EXPECT_TRUE(service.Calls().empty());
}

TEST_F(AdsTest, TheFacadeReachesTheServiceFromTheNextSceneToo) {
  host().LoadScene(host().NewScene());
  Frames(1);
  // The facade has to outlive the scene it was created in. This is an assertion that ends the
  // test, because the lines after it use the pointer from setup.
  ASSERT_EQ(_Ads::instance.Get(), facade);
  service.SetInterstitialAvailable(true);
  facade->ShowInterstitialAd("InterstitialAd", onContinue);
  EXPECT_TRUE(service.IsInterstitialOpen());
}

}  // namespace
