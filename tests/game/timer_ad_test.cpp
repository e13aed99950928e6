// The timed interstitial: a request every `delay` seconds of game time, through the facade, with
// its log line; what a second timer and a missing facade do.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/ads/ads.h"
#include "game/ads/timer_ad.h"
#include "support/host_fixture.h"
#include "support/scripted_ads_service.h"

namespace {

using game::TimerAd;

// The tests find requests by this text in the log, so it must match what the timer writes
// character for character.
constexpr std::string_view kLine = "TImer Up ad";

class TimerAdTest : public testing_support::HostFixture {
 protected:
  struct Site {
    bool facade = true;
    int timers = 1;
    float secondTimer = 0.0f;  // what the scene gives the second timer's `timer`
  };

  // Builds a fresh scene and makes it current. The old pointers are dropped first because a test
  // may load twice, and `timers` must hold the timers of the new scene alone. The calls are
  // cleared last, so that the request made here to replace the callback is not counted by
  // Requests().
  void Load(Site site) {
    host().UseAdsService(&service);
    timers.clear();
    auto next = host().NewScene();
    for (int i = 0; i < site.timers; ++i) {
      TimerAd& timer = next->CreateObject(i == 0 ? "Timer" : "SecondTimer").AddComponent<TimerAd>();
      // The first timer gets no value here, since registering sets its countdown from `delay`.
      if (i == 1) timer.timer = site.secondTimer;
      timers.push_back(&timer);
    }
    if (site.facade) next->CreateObject("Ads").AddComponent<game::_Ads>();
    host().LoadScene(std::move(next));
    if (site.facade) {
      game::_Ads::instance->ShowInterstitialAd("", nullptr);  // no callback left from another test
    }
    service.ClearCalls();
  }

  // Counts the availability question and not the showing, so a request counts even when no
  // interstitial is ready.
  int Requests() const {
    const auto& calls = service.Calls();
    return static_cast<int>(std::count(calls.begin(), calls.end(), "IsInterstitialAvailable"));
  }

  // Game time of each log line, frame by frame for `seconds`, with frames `dt` long.
  std::vector<double> RequestTimes(double seconds, float dt) {
    // `seconds` is a point on the scene's clock and not a duration, so callers add the time at
    // which they begin. Lines logged before the call are left out, because `seen` starts at the
    // present count. Two lines in one frame give two equal times.
    std::vector<double> times;
    std::size_t seen = log().Count(kLine);
    while (scene().time().time < seconds) {
      host().RunFrame(dt);
      for (; seen < log().Count(kLine); ++seen) times.push_back(scene().time().time);
    }
    return times;
  }

  platform::ScriptedAdsService service;
  std::vector<TimerAd*> timers;
};

TEST_F(TimerAdTest, RegisteringPrimesTheCountdownWithTheDelay) {
  Load({});
  EXPECT_EQ(TimerAd::instance.Get(), timers[0]);
  EXPECT_FLOAT_EQ(timers[0]->delay, 2.0f);
  EXPECT_FLOAT_EQ(timers[0]->timer, 2.0f);
}

TEST_F(TimerAdTest, ARequestComesEveryDelaySecondsOfGameTimeWhateverTheFrameLength) {
  for (const float dt : {1.0f / 60.0f, 1.0f / 24.0f}) {
    SCOPED_TRACE(dt);
    Load({});
    const double begun = scene().time().time;
    // Nine seconds leave room for the requests due at 2, 4, 6 and 8 s, while the fifth, at 10 s,
    // stays outside.
    const std::vector<double> times = RequestTimes(begun + 9.0, dt);
    ASSERT_EQ(times.size(), 4u);
    for (std::size_t i = 0; i < times.size(); ++i) {
      const double due = begun + 2.0 * static_cast<double>(i + 1);
      // Seen in the frame whose physics step reaches it. A step is a float a hair under 0.02 s,
      // so each interval takes one step more than 2 / 0.02.
      EXPECT_GE(times[i], due - 1e-6);
      // The allowance grows with the request: the first may come 0.02 s plus a frame late, the
      // fourth 0.08 s plus a frame.
      EXPECT_LT(times[i], due + 0.02 * (i + 1) + dt + 1e-6);
    }
    EXPECT_EQ(Requests(), 4) << "each log line comes with one request to the facade";
    EXPECT_EQ(std::count(service.Calls().begin(), service.Calls().end(), "ShowInterstitial"), 0)
        << "no interstitial was ready, so the game just went on";
  }
}

TEST_F(TimerAdTest, AReadyInterstitialIsShownAndTheNextRequestComesWhetherOrNotItWasClosed) {
  Load({});
  service.SetInterstitialAvailable(true);
  Seconds(2.1);
  EXPECT_TRUE(service.IsInterstitialOpen());
  // The clock passes 4 s with the first interstitial still open, so the second request can't
  // depend on its closing.
  Seconds(2.0);
  EXPECT_EQ(Requests(), 2);
  EXPECT_EQ(log().Count(kLine), 2u);
  EXPECT_TRUE(service.CloseInterstitial()) << "closing calls the do-nothing continue action";
  EXPECT_EQ(log().lines().size(), 2u) << "and nothing else was logged";
}

TEST_F(TimerAdTest, ASecondTimerStaysUnregisteredAndCountsDownFromWhatTheSceneGaveIt) {
  Load({.timers = 2});
  host().RunFrame(0.02f);  // one physics step
  EXPECT_EQ(TimerAd::instance.Get(), timers[0]);
  EXPECT_EQ(log().Count(kLine), 1u) << "the second timer starts at 0, so it fires at once";
  EXPECT_FLOAT_EQ(timers[1]->timer, timers[1]->delay);
  EXPECT_FLOAT_EQ(timers[0]->timer, 2.0f - 0.02f);

  Seconds(1.0);
  EXPECT_EQ(log().Count(kLine), 1u);
  // About 2.07 s have passed since loading. The first timer came due near 2.0 s and the second,
  // reset at 0.02 s, near 2.02 s, which makes three lines with the early one.
  Seconds(1.05);
  EXPECT_EQ(log().Count(kLine), 3u) << "then both every delay seconds";
  EXPECT_EQ(Requests(), 3);
}

TEST_F(TimerAdTest, ASecondTimerGivenATimeByTheSceneWaitsThatLong) {
  Load({.timers = 2, .secondTimer = 0.5f});
  Seconds(0.45);
  EXPECT_EQ(log().Count(kLine), 0u);
  Seconds(0.1);
  EXPECT_EQ(log().Count(kLine), 1u);
}

TEST_F(TimerAdTest, WithoutAFacadeTheLineIsWrittenTheRequestSkippedAndTheCountdownGoesOn) {
  Load({.facade = false});
  Seconds(2.05);
  EXPECT_EQ(log().lines(), std::vector<std::string>{std::string(kLine)}) << "no failure was logged";
  // Near 0.05 s into the second countdown about 1.95 is left, which shows the timer was reset
  // although the request was skipped.
  EXPECT_GT(timers[0]->timer, 1.9f);
  Seconds(2.0);
  EXPECT_EQ(log().Count(kLine), 2u);
  EXPECT_TRUE(service.Calls().empty());
}

TEST_F(TimerAdTest, ATimerActivatedLaterRegistersAndPrimesThen) {
  auto next = host().NewScene();
  platform::GameObject& late = next->CreateObject("Late");
  // Must come before the component is added and the scene loaded, or the timer would register
  // straight away. It also lets `delay` be changed to 3 before the countdown is primed from it.
  late.SetActive(false);
  TimerAd& timer = late.AddComponent<TimerAd>();
  timer.delay = 3.0f;
  host().LoadScene(std::move(next));
  // Longer than the delay of 3 s, so a countdown running on the inactive object would have left a
  // line.
  Seconds(5.0);
  EXPECT_FALSE(TimerAd::instance);
  EXPECT_EQ(log().Count(kLine), 0u);

  late.SetActive(true);
  EXPECT_EQ(TimerAd::instance.Get(), &timer);
  EXPECT_FLOAT_EQ(timer.timer, 3.0f);
  Seconds(2.9);
  EXPECT_EQ(log().Count(kLine), 0u);
  Seconds(0.2);
  EXPECT_EQ(log().Count(kLine), 1u);
}

}  // namespace
