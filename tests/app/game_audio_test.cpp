// The game's sound on the built-in site, played through the carry loop of stock_pump.txt: each
// sound starts in the frame of the event it stands for, the recording carries it and comes out the
// same every run, the mute switch silences it (and the vibration) without changing what is heard,
// the moments away from the loop (buying, upgrading, drilling, an ad) are each heard, and the game
// plays the same with sound as without.
#include "app/sound/game_audio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/ads/timer_ad.h"
#include "game/core/ui_manager.h"
#include "game/default_site_fixture.h"
#include "game/presentation/sound_switch.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/input/input_script.h"
#include "support/scripted_ads_service.h"

namespace {

using app::Cue;
using app::GameAudio;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kRate = 44100;
constexpr int kBlock = 735;  // samples per game frame

platform::InputScript ScriptOf(const std::string& text) {
  std::vector<platform::InputScript::Error> errors;
  platform::InputScript script = platform::InputScript::Parse(text, errors);
  EXPECT_TRUE(errors.empty());
  return script;
}

platform::InputScript CarryLoopScript() {
  std::ifstream file(std::string(OILSITE_APP_TEST_DATA) + "/stock_pump.txt");
  std::stringstream text;
  text << file.rdbuf();
  return ScriptOf(text.str());
}

// What the game did, frame by frame, seen apart from the sound's own reading of the scene.
struct Events {
  std::vector<int> picked;     // frames in which the worker's count went up
  std::vector<int> placed;     // frames of the carriers' "can placed" log line
  std::vector<int> collected;  // frames in which the balance went up
};

// The built-in site on a headless host; a test may play two of them one after the other.
class CarryLoop : public testing_support::DefaultSite {
 public:
  // Plays `seconds` of the carry loop; with `audio`, it hears every frame.
  Events Play(double seconds, GameAudio* audio) {
    EXPECT_TRUE(LoadDefaultSite());
    platform::InputScript script = CarryLoopScript();
    Events events;
    const game::UiManager& ui = *game::UiManager::instance;
    const auto& worker = *ui.pc;
    const int frames = static_cast<int>(seconds / kFrame + 0.5);
    for (int frame = 0; frame < frames; ++frame) {
      const std::int32_t carrying = worker.currentCarrying;
      const std::int32_t balance = ui.cashAmount;
      const std::size_t placedLines = log().Count(game::Carrier::kPlacedLine);
      host().RunFrame(kFrame, script.FrameAt(scene().time().time + kFrame));
      if (audio) audio->AfterFrame(scene());
      if (worker.currentCarrying > carrying) events.picked.push_back(frame);
      if (log().Count(game::Carrier::kPlacedLine) > placedLines) events.placed.push_back(frame);
      // The first frame hands a first run its starting balance; nothing is collected there.
      if (ui.cashAmount > balance && frame > 0) events.collected.push_back(frame);
    }
    return events;
  }
};

std::vector<int> FramesOf(const GameAudio& audio, Cue cue) {
  std::vector<int> frames;
  for (const GameAudio::Played& played : audio.played())
    if (played.cue == cue) frames.push_back(static_cast<int>(std::lround(played.time / kFrame)) - 1);
  return frames;
}

std::map<Cue, int> Counts(const GameAudio& audio) {
  std::map<Cue, int> counts;
  for (const GameAudio::Played& played : audio.played()) ++counts[played.cue];
  return counts;
}

TEST(GameAudio, EachSoundStartsInTheFrameOfItsEvent) {
  GameAudio audio(kFrame);
  audio.Record();
  CarryLoop loop;
  const Events events = loop.Play(40.0, &audio);

  ASSERT_EQ(events.picked.size(), 10u);  // five cans at the oil pump, five refined ones at the bench
  EXPECT_EQ(FramesOf(audio, Cue::CanPicked), events.picked);
  ASSERT_EQ(events.placed.size(), 5u);
  EXPECT_EQ(FramesOf(audio, Cue::CanPlaced), events.placed);
  // Bundles collected a frame apart chime once: no sound starts again within its gap.
  const std::vector<int> chimes = FramesOf(audio, Cue::CashCollected);
  ASSERT_EQ(chimes.size(), 3u);
  const int gapFrames = static_cast<int>(app::MinGapSeconds(Cue::CashCollected) / kFrame);
  for (const int frame : events.collected) {
    const bool heard = std::any_of(chimes.begin(), chimes.end(),
                                   [&](int chime) { return chime <= frame && frame - chime <= gapFrames; });
    EXPECT_TRUE(heard) << "bundle collected in frame " << frame;
  }

  const std::map<Cue, int> counts = Counts(audio);
  EXPECT_EQ(counts.at(Cue::CanThrown), 5);      // into the refiner
  EXPECT_EQ(counts.at(Cue::RefinedCanOut), 5);  // one for each
  // The first car waits at the empty pump until it is stocked; four fill up and pay; the fifth
  // finds one can left, too little to fill from, and waits.
  EXPECT_EQ(counts.at(Cue::CarArrived), 5);
  EXPECT_EQ(counts.at(Cue::Fuelling), 4);
  EXPECT_EQ(counts.at(Cue::CashPaidOut), 4);
  for (const Cue quiet :
       {Cue::BuyStep, Cue::PurchaseDone, Cue::UpgradeBought, Cue::DrillHum, Cue::OilGushing, Cue::AdShown})
    EXPECT_FALSE(counts.contains(quiet)) << app::CueName(quiet);
}

TEST(GameAudio, PickUpsRiseInPitchWithTheStack) {
  GameAudio audio(kFrame);
  audio.Record();
  CarryLoop loop;
  loop.Play(8.0, &audio);
  std::vector<float> pitches;
  for (const GameAudio::Played& played : audio.played())
    if (played.cue == Cue::CanPicked) pitches.push_back(played.pitch);
  ASSERT_EQ(pitches.size(), 5u);
  EXPECT_FLOAT_EQ(pitches.front(), 1.0f);
  EXPECT_TRUE(std::is_sorted(pitches.begin(), pitches.end()));
  EXPECT_GT(pitches.back(), pitches.front() * 1.2f);
}

// Loudness of the recording over one game frame.
float Peak(const std::vector<std::int16_t>& samples, int frame) {
  const auto from = samples.begin() + static_cast<std::ptrdiff_t>(frame) * kBlock;
  const auto most = std::max_element(
      from, from + kBlock, [](std::int16_t a, std::int16_t b) { return std::abs(a) < std::abs(b); });
  return static_cast<float>(std::abs(*most)) / 32767.0f;
}

TEST(GameAudio, TheRecordingIsSilentUntilTheFirstSoundAndCarriesEach) {
  GameAudio audio(kFrame);
  audio.Record();
  CarryLoop loop;
  const Events events = loop.Play(12.0, &audio);
  ASSERT_EQ(audio.recorded().size(), static_cast<std::size_t>(12 * 60 * kBlock));
  const int first = FramesOf(audio, audio.played().front().cue).front();
  for (int frame = 0; frame < first; ++frame) ASSERT_EQ(Peak(audio.recorded(), frame), 0.0f) << frame;
  // A pick-up is heard in the block mixed after its frame, and fades within a few frames.
  for (const int frame : events.picked) {
    EXPECT_GT(Peak(audio.recorded(), frame), 0.1f) << frame;
    EXPECT_LT(Peak(audio.recorded(), frame), 0.5f) << frame;  // gentle
  }
  const int lastPick = events.picked.back();
  EXPECT_LT(Peak(audio.recorded(), lastPick + 6), 0.01f);
}

TEST(GameAudio, TheSameRunRecordsTheSameSound) {
  auto record = [] {
    GameAudio audio(kFrame);
    audio.Record();
    CarryLoop loop;
    loop.Play(12.0, &audio);
    return audio.recorded();
  };
  const std::vector<std::int16_t> first = record();
  EXPECT_TRUE(first == record());
}

TEST(GameAudio, MutedItIsSilentAndStillFollowsTheGame) {
  CarryLoop loop;
  loop.settings.SetInt(game::SoundSwitch::kMutedKey, 1);
  GameAudio audio(kFrame);
  audio.Record();
  int buzzes = 0;
  audio.FeelThrough([&buzzes](std::span<const int>) { ++buzzes; });
  const Events events = loop.Play(12.0, &audio);
  EXPECT_EQ(FramesOf(audio, Cue::CanPicked), events.picked);
  EXPECT_TRUE(
      std::all_of(audio.recorded().begin(), audio.recorded().end(), [](std::int16_t s) { return s == 0; }));
  EXPECT_EQ(buzzes, 0);
}

TEST(GameAudio, ThePlayersPickUpsBuzzAndTheMuteButtonStopsIt) {
  GameAudio audio(kFrame);
  std::vector<int> buzzes;
  audio.FeelThrough([&buzzes](std::span<const int> pattern) { buzzes.push_back(pattern.front()); });
  CarryLoop loop;
  ASSERT_TRUE(loop.LoadDefaultSite());
  platform::InputScript script = CarryLoopScript();
  platform::GameObject* button = loop.scene().Find("HUD/Menu/SoundButton");
  ASSERT_NE(button, nullptr);
  auto* soundSwitch = button->GetComponent<game::SoundSwitch>();
  ASSERT_NE(soundSwitch, nullptr);
  for (int frame = 0; frame < 8 * 60; ++frame) {
    // Muted before the third can comes on.
    if (buzzes.size() == 2 && !game::SoundSwitch::IsMuted(&loop.settings)) soundSwitch->Toggle();
    loop.host().RunFrame(kFrame, script.FrameAt(loop.scene().time().time + kFrame));
    audio.AfterFrame(loop.scene());
  }
  EXPECT_EQ(buzzes, (std::vector<int>{8, 8}));
  EXPECT_EQ(loop.settings.GetInt(game::SoundSwitch::kMutedKey), 1);
  EXPECT_EQ(button->transform().GetChild(0)->gameObject().GetComponent<platform::Text>()->text, "MUTED");
}

// The moments away from the carry loop, each played from the start of the built-in site.
struct Moment {
  const char* name;
  const char* script;
  double seconds;
  std::function<void(CarryLoop&)> after;  // done after the second frame, once the sound has looked
  std::map<Cue, int> heard;               // how often each of these cues starts
};

void PrintTo(const Moment& moment, std::ostream* os) {
  *os << moment.name;
}

class GameAudioMoments : public testing::TestWithParam<Moment> {};

TEST_P(GameAudioMoments, EachIsHeardAsOftenAsItHappens) {
  const Moment& moment = GetParam();
  CarryLoop loop;
  platform::ScriptedAdsService ads;
  ads.SetInterstitialAvailable(true);
  loop.host().UseAdsService(&ads);
  ASSERT_TRUE(loop.LoadDefaultSite());
  GameAudio audio(kFrame);
  audio.Record();
  platform::InputScript script = ScriptOf(moment.script);
  const int frames = static_cast<int>(moment.seconds / kFrame);
  for (int frame = 0; frame < frames; ++frame) {
    loop.host().RunFrame(kFrame, script.FrameAt(loop.scene().time().time + kFrame));
    if (frame == 1 && moment.after) moment.after(loop);
    audio.AfterFrame(loop.scene());
  }
  std::map<Cue, int> counts = Counts(audio);
  std::map<Cue, int> heard;
  for (const auto& [cue, count] : moment.heard) heard[cue] = counts[cue];
  EXPECT_EQ(heard, moment.heard);
}

INSTANTIATE_TEST_SUITE_P(
    Site, GameAudioMoments,
    testing::Values(
        // The first pad, west of the start, takes 600 in six steps and opens the third fuel pump.
        Moment{"BuyZone",
               "0 stick -1 0\n1 stick 0 -1\n1.5 stick 0 0\n",
               3.0,
               {},
               {{Cue::BuyStep, 6}, {Cue::PurchaseDone, 1}, {Cue::UpgradeBought, 0}, {Cue::CashCollected, 0}}},
        Moment{"Upgrade",
               "",
               1.0,
               [](CarryLoop&) { game::UiManager::instance->PlayerCapacity(); },
               {{Cue::UpgradeBought, 1}, {Cue::BuyStep, 0}, {Cue::PurchaseDone, 0}}},
        // The drill site: the hum while the screen is held, the gush as the oil comes up.
        Moment{"Drill",
               "0 stick -0.747 0.664\n4.7 stick 0 0\n6.5 pointer 640 360\n16 pointer up\n",
               18.0,
               {},
               {{Cue::DrillHum, 1}, {Cue::OilGushing, 1}}},
        // The timed interstitial, with one ready; the scene's timer is wound on to a second.
        Moment{
            "Ad", "", 2.0, [](CarryLoop&) { game::TimerAd::instance->timer = 1.0f; }, {{Cue::AdShown, 1}}}));

// Every object's place and the balance after the loop.
std::vector<float> SiteStateNumbers(const platform::Scene& scene) {
  std::vector<float> state{static_cast<float>(game::UiManager::instance->cashAmount)};
  std::vector<const platform::Transform*> open;
  for (const platform::GameObject* root : scene.Roots()) open.push_back(&root->transform());
  while (!open.empty()) {
    const platform::Transform* transform = open.back();
    open.pop_back();
    const platform::Vec3 p = transform->position();
    state.insert(state.end(), {p.x, p.y, p.z, transform->gameObject().activeSelf() ? 1.0f : 0.0f});
    for (std::size_t i = 0; i < transform->childCount(); ++i) open.push_back(transform->GetChild(i));
  }
  return state;
}

TEST(GameAudio, TheGamePlaysTheSameWithSoundAsWithout) {
  GameAudio audio(kFrame);
  std::vector<float> withSound;
  {
    CarryLoop loop;
    loop.Play(30.0, &audio);
    withSound = SiteStateNumbers(loop.scene());
  }
  CarryLoop silent;
  silent.Play(30.0, nullptr);
  EXPECT_EQ(SiteStateNumbers(silent.scene()), withSound);
}

}  // namespace
