// The effects and the guide over the built-in site: each money moment starts its effect as often
// as it happens, the guide goes round the first loop step by step and is remembered once a
// purchase ends it, the sound switch hides them all, and a recorded run gives the same state
// hashes with sound, haptics, effects and guide on as with all of them off.
#include "app/effects/site_effects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "app/sound/game_audio.h"
#include "game/core/game_state_hash.h"
#include "game/core/ui_manager.h"
#include "game/default_site_fixture.h"
#include "game/presentation/sound_switch.h"
#include "platform/graphics/camera.h"
#include "platform/input/input_recording.h"
#include "platform/input/input_script.h"
#include "render/scene_view.h"

namespace {

using app::SiteEffects;
using app::effects::FirstLoopGuide;
using app::effects::MoneyEffects;
using Kind = MoneyEffects::Kind;
using Step = FirstLoopGuide::Step;

constexpr float kEffectsFrame = 1.0f / 60.0f;
constexpr glm::ivec2 kEffectsScreen{1280, 720};

std::string FileText(const std::string& name) {
  std::ifstream file(std::string(OILSITE_APP_TEST_DATA) + "/" + name);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The carry loop round the first oil pump, refiner, bench and petrol pump, ending on the cash pile.
const std::string kCarryLoop = FileText("stock_pump.txt");
// West onto the first pad, which takes 600 in six steps and opens the third fuel pump.
const std::string kBuyPad = "0 stick -1 0\n1 stick 0 -1\n1.5 stick 0 0\n";
// To the drill site, then the screen held until the oil comes up.
const std::string kDrill = "0 stick -0.747 0.664\n4.7 stick 0 0\n6.5 pointer 640 360\n16 pointer up\n";

std::vector<platform::InputFrame> FramesOf(const std::string& text, double seconds) {
  std::vector<platform::InputScript::Error> errors;
  platform::InputScript script = platform::InputScript::Parse(text, errors);
  EXPECT_TRUE(errors.empty());
  std::vector<platform::InputFrame> frames;
  for (int i = 1; i <= static_cast<int>(seconds / kEffectsFrame + 0.5); ++i) {
    frames.push_back(script.FrameAt(i * static_cast<double>(kEffectsFrame)));
    frames.back().screenSize = glm::vec2(kEffectsScreen);
  }
  return frames;
}

using Site = testing_support::DefaultSite;

struct Played {
  std::vector<std::uint64_t> hashes;  // every half second
  std::map<Kind, int> started;
  std::vector<Step> steps;  // each step the guide was at, in order
  std::size_t drawnItems = 0;
  int buzzes = 0;
};

// Plays `frames` on a fresh built-in site; with `effects`, sound with haptics, the effects and
// the guide follow every frame and a picture's draw list is filled from them.
Played Play(const std::vector<platform::InputFrame>& frames, bool effects, Site& site) {
  const bool newPlayer = !site.settings.HasKey(game::UiManager::kCashKey);
  EXPECT_TRUE(site.LoadDefaultSite());
  app::GameAudio audio(kEffectsFrame);
  int buzzes = 0;
  audio.FeelThrough([&buzzes](std::span<const int>) { ++buzzes; });
  SiteEffects shown(kEffectsFrame, newPlayer, &site.settings);
  render::DrawList list;
  Played run;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    site.host().RunFrame(kEffectsFrame, frames[i]);
    if (effects) {
      audio.AfterFrame(site.scene());
      shown.AfterFrame(site.scene(), &site.settings);
      for (const MoneyEffects::Effect& effect : shown.money().effects())
        if (effect.age == 0.0f) ++run.started[effect.kind];
      if (run.steps.empty() || run.steps.back() != shown.guide().step())
        run.steps.push_back(shown.guide().step());
      render::FillDrawList(site.scene(), kEffectsScreen, list);
      const std::size_t before = list.meshes.size() + list.labels.size() + list.ui.size();
      shown.AddTo(list);
      run.drawnItems += list.meshes.size() + list.labels.size() + list.ui.size() - before;
    }
    if ((i + 1) % 30 == 0) run.hashes.push_back(game::GameStateHash(site.scene()));
  }
  run.buzzes = buzzes;
  return run;
}

// A recording of the input, read back, as --replay plays it.
std::vector<platform::InputFrame> Recorded(const std::vector<platform::InputFrame>& frames) {
  platform::InputRecorder recorder({});
  for (const platform::InputFrame& frame : frames) recorder.Add(frame);
  std::vector<platform::InputRecording::Error> errors;
  platform::InputRecording recording = platform::InputRecording::Parse(recorder.Text(), errors);
  EXPECT_TRUE(errors.empty());
  std::vector<platform::InputFrame> replayed;
  while (!recording.finished()) replayed.push_back(recording.Next());
  return replayed;
}

struct HashCase {
  const char* name;
  const std::string* script;
  double seconds;
};

class EffectsLeaveTheGameAlone : public testing::TestWithParam<HashCase> {};

TEST_P(EffectsLeaveTheGameAlone, TheHashesAreTheSameWithEffectsOnAndOff) {
  const std::vector<platform::InputFrame> frames = Recorded(FramesOf(*GetParam().script, GetParam().seconds));
  // One site at a time: the managers' instances are the last loaded site's.
  Played on, off;
  {
    Site withEffects;
    on = Play(frames, true, withEffects);
  }
  {
    Site without;
    off = Play(frames, false, without);
  }
  EXPECT_GT(on.drawnItems, 0u) << "the effects were drawn";
  EXPECT_GT(on.buzzes, 0) << "the haptics were asked for";
  ASSERT_EQ(on.hashes.size(), off.hashes.size());
  for (std::size_t i = 0; i < on.hashes.size(); ++i)
    EXPECT_EQ(on.hashes[i], off.hashes[i]) << "at " << (i + 1) * 0.5 << " s";
}

INSTANTIATE_TEST_SUITE_P(Site, EffectsLeaveTheGameAlone,
                         testing::Values(HashCase{"CarryLoop", &kCarryLoop, 30.0},
                                         // The guide ends here and writes that it was seen.
                                         HashCase{"BuyPad", &kBuyPad, 4.0}, HashCase{"Drill", &kDrill, 18.0}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(SiteEffects, TheCarryLoopTakesTheGuideRoundToTheFirstPurchase) {
  Site site;
  const Played run = Play(FramesOf(kCarryLoop, 30.0), true, site);
  EXPECT_EQ(run.steps, (std::vector<Step>{Step::OilPump, Step::Refiner, Step::Bench, Step::PetrolPump,
                                          Step::CashPile, Step::FirstBuy}));
  EXPECT_GT(run.started.at(Kind::CashPop), 0);
  EXPECT_EQ(run.started.at(Kind::CashPop), run.started.at(Kind::BillToPill)) << "one bill for each +N";
  EXPECT_FALSE(site.settings.HasKey(FirstLoopGuide::kDoneKey));
}

TEST(SiteEffects, APurchaseShowsEachStepPopsInWhatItOpensAndEndsTheGuide) {
  Site site;
  const Played run = Play(FramesOf(kBuyPad, 4.0), true, site);
  EXPECT_EQ(run.started.at(Kind::PricePop), 6);
  EXPECT_EQ(run.started.at(Kind::PadPulse), 6);
  EXPECT_EQ(run.started.at(Kind::PopIn), 1) << "the third fuel pump";
  EXPECT_EQ(run.started.at(Kind::Burst), 2) << "the pad's and the pump's";
  EXPECT_EQ(run.steps.back(), Step::Done);
  EXPECT_EQ(site.settings.GetInt(FirstLoopGuide::kDoneKey), 1);

  // Remembered: the next game has no guide, only the edge marker.
  const SiteEffects next(kEffectsFrame, true, &site.settings);
  EXPECT_EQ(next.guide().step(), Step::Done);
}

TEST(SiteEffects, AFinishedDrillGushesAndRewards) {
  Site site;
  const Played run = Play(FramesOf(kDrill, 18.0), true, site);
  EXPECT_EQ(run.started.at(Kind::Gush), 1);
  EXPECT_EQ(run.started.at(Kind::Reward), 1);
}

TEST(SiteEffects, APlayerWithAStoredBalanceHasNoGuide) {
  Site site;
  site.settings.SetInt(game::UiManager::kCashKey, 300);
  const Played run = Play(FramesOf("", 1.0), true, site);
  EXPECT_EQ(run.steps, std::vector<Step>{Step::Done});
}

// After the guide, the next pad the player can afford is marked at the screen's edge only while
// it is out of sight: at the start it is in view; far east by the road it is off the left edge.
// A phone held upright keeps the pads in view wherever the worker walks in the yard, so there the
// pad goes out of sight only with the camera's lean towards the yard's middle taken off.
TEST(SiteEffects, TheEdgeMarkerPointsAtAnAffordablePadOutOfSight) {
  constexpr glm::ivec2 kUpright{720, 1280};
  struct Case {
    const char* script;
    double seconds;
    glm::ivec2 screen;
    bool leanOff;
    bool workerAway;  // as while drilling, when the drill's camera is drawn
    bool marked;
  };
  constexpr const char* kWalkAway = "0 stick 1 -0.3\n3.5 stick 0 0\n";
  for (const Case& c :
       {Case{"", 0.5, kEffectsScreen, false, false, false}, Case{"", 0.5, kUpright, false, false, false},
        Case{kWalkAway, 3.6, kEffectsScreen, false, false, true},
        Case{kWalkAway, 3.6, kUpright, false, false, false},
        Case{kWalkAway, 3.6, kUpright, true, false, true},
        Case{kWalkAway, 3.6, kEffectsScreen, false, true, false},
        Case{kWalkAway, 3.6, kUpright, true, true, false}}) {
    const glm::ivec2 screen = c.screen;
    SCOPED_TRACE(testing::Message() << c.seconds << " s at " << screen.x << "x" << screen.y
                                    << (c.leanOff ? ", no lean" : "")
                                    << (c.workerAway ? ", worker away" : ""));
    Site site;
    site.settings.SetInt(game::UiManager::kCashKey, 5000);
    ASSERT_TRUE(site.LoadDefaultSite());
    if (c.leanOff) platform::Camera::Main(site.scene())->narrowLean = platform::Vec2(0.0f);
    SiteEffects shown(kEffectsFrame, false, &site.settings);
    for (const platform::InputFrame& frame : FramesOf(c.script, c.seconds)) {
      site.host().RunFrame(kEffectsFrame, frame);
      shown.AfterFrame(site.scene(), &site.settings);
    }
    if (c.workerAway) {
      game::UiManager::instance->pc->gameObject().SetActive(false);
      shown.AfterFrame(site.scene(), &site.settings);
    }
    render::DrawList list;
    render::FillDrawList(site.scene(), screen, list);
    const std::size_t before = list.ui.size();
    shown.AddTo(list);
    ASSERT_EQ(list.ui.size() > before, c.marked);
    for (std::size_t i = before; i < list.ui.size(); ++i) {
      const glm::vec2 at = std::get<render::UiPanel>(list.ui[i]).layout.offset;
      const float fromEdge = std::min({at.x, at.y, screen.x - at.x, screen.y - at.y});
      EXPECT_GE(fromEdge, 0.0f);
      EXPECT_LT(fromEdge, 0.1f * static_cast<float>(std::min(screen.x, screen.y)));
    }
  }
}

TEST(SiteEffects, TheSoundSwitchHidesThemAll) {
  for (const bool muted : {false, true}) {
    Site site;
    site.settings.SetInt(game::SoundSwitch::kMutedKey, muted ? 1 : 0);
    const Played run = Play(FramesOf(kBuyPad, 4.0), true, site);
    EXPECT_EQ(run.drawnItems == 0, muted) << muted;
    EXPECT_EQ(run.started.at(Kind::PricePop), 6) << "muted, it still follows the game";
  }
}

}  // namespace
