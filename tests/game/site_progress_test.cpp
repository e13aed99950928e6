// The site is kept between runs: a second load of the built-in site with the same settings finds
// what the first one bought, hired, upgraded and collected, without paying for it again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <random>
#include <string>

#include "default_site_fixture.h"
#include "game/core/npc_manager.h"
#include "game/core/ui_manager.h"
#include "game/expansion/buy_zone.h"
#include "game/player/player_controller.h"
#include "game/progress/site_progress.h"
#include "platform/navigation/nav_agent.h"
#include "platform/services/native/file_settings.h"
#include "support/forked_child.h"
#include "support/test_folder.h"

namespace {

using game::SiteProgress;
using platform::GameObject;
using platform::Vec2;

constexpr const char* kFirstZone = "Site/BuyZoneArea/BuyPetrolPump3";
constexpr const char* kSecondZone = "Site/BuyZoneArea/BuyOilPump3";

class SiteProgressTest : public testing_support::DefaultSiteFixture {
 protected:
  // Loads the site again as a new run would, with the settings the last run left.
  bool StartRun() {
    if (!LoadDefaultSite()) return false;
    Frames(3);
    ui = game::UiManager::instance.Get();
    npc = game::NPC_Manager::instance.Get();
    player = scene().Find("Player")->GetComponent<game::PlayerController>();
    return ui && npc && player && SiteProgress::instance;
  }
  Vec2 GroundOf(const char* path) {
    const platform::Vec3 at = scene().Find(path)->transform().position();
    return {at.x, at.z};
  }
  // Stands on the zone until it stops taking money, then steps off.
  void BuyAt(const char* path, double seconds) {
    const Vec2 zone = GroundOf(path);
    ASSERT_TRUE(WalkTo(*player, zone));
    Seconds(seconds);
    ASSERT_TRUE(WalkTo(*player, zone + Vec2(0.0f, 3.5f)));
  }
  int Price(const char* path) { return scene().Find(path)->GetComponent<game::Specifications>()->price; }
  std::string Label(const char* path) {
    return scene().Find(path)->GetComponent<game::Specifications>()->priceText->text;
  }
  bool LogHas(std::string_view text) const {
    return std::any_of(echoed.begin(), echoed.end(),
                       [text](const std::string& line) { return line.find(text) != std::string::npos; });
  }

  game::UiManager* ui = nullptr;
  game::NPC_Manager* npc = nullptr;
  game::PlayerController* player = nullptr;
};

TEST_F(SiteProgressTest, BoughtAndPartlyPaidZonesComeBackWithoutBeingPaidAgain) {
  ASSERT_TRUE(StartRun());
  BuyAt(kFirstZone, 1.5);
  ASSERT_EQ(scene().Find(kFirstZone), nullptr);
  ASSERT_TRUE(scene().Find("Site/Station3")->activeSelf());
  ui->PlayerCapacity();  // what is left after it does not pay the second zone off
  Frames(2);
  BuyAt(kSecondZone, 0.25);
  ASSERT_NE(scene().Find(kSecondZone), nullptr);
  const int paidDown = Price(kSecondZone);
  ASSERT_LT(paidDown, 400);
  const int balance = ui->cashAmount;

  ASSERT_TRUE(StartRun());
  EXPECT_EQ(scene().Find(kFirstZone), nullptr);
  EXPECT_TRUE(scene().Find("Site/Station3")->activeSelf());
  ASSERT_NE(scene().Find(kSecondZone), nullptr);
  EXPECT_TRUE(scene().Find(kSecondZone)->activeSelf());
  EXPECT_EQ(Price(kSecondZone), paidDown);
  EXPECT_EQ(Label(kSecondZone), std::to_string(paidDown));  // no longer the fresh "400"
  EXPECT_FALSE(scene().Find("Site/Crew3")->activeSelf());
  EXPECT_EQ(ui->cashAmount, balance);
  EXPECT_EQ(SiteProgress::instance->Counts().zonesOpen, 1);
}

// A hire before the speed upgrade keeps the old pace, one after it the new one, on every later run.
TEST_F(SiteProgressTest, HiresAndUpgradesComeBackInTheOrderTheyWereBought) {
  ASSERT_TRUE(StartRun());
  ui->HireAssistant();
  Frames(2);
  ui->AssistantSpeed();
  ui->PlayerCapacity();
  Frames(2);
  ui->HireSecondAssistant();
  Frames(2);
  const int balance = ui->cashAmount;

  ASSERT_TRUE(StartRun());
  Frames(5);
  EXPECT_TRUE(npc->assistant->activeSelf());
  EXPECT_TRUE(npc->secondAssistant->activeSelf());
  EXPECT_FLOAT_EQ(npc->assistant->GetComponent<platform::NavAgent>()->speed, 2.0f);
  EXPECT_FLOAT_EQ(npc->secondAssistant->GetComponent<platform::NavAgent>()->speed, 3.0f);
  EXPECT_EQ(player->carryLimit, game::UiManager::kUpgradedCarryLimit);
  EXPECT_EQ(player->totalText->text, "/10");
  EXPECT_EQ(ui->cashAmount, balance);
  const game::ProgressCounts counts = SiteProgress::instance->Counts();
  EXPECT_EQ(counts.hired, 2);
  EXPECT_EQ(counts.upgrades, 2);
}

TEST_F(SiteProgressTest, CollectedStartingBundlesDoNotPayAgain) {
  ASSERT_TRUE(StartRun());
  const std::vector<std::string> bundles{"Site/CashPile/Bundle1", "Site/CashPile/Bundle2",
                                         "Site/CashPile/Bundle3"};
  for (const std::string& path : bundles) {
    const platform::Vec3 at = scene().Find(path)->transform().position();
    ASSERT_TRUE(WalkTo(*player, {at.x, at.z}));
    Seconds(0.5);
  }
  const int balance = ui->cashAmount;
  ASSERT_EQ(balance, game::UiManager::kFirstRunCash + 10 * static_cast<int>(bundles.size()));

  ASSERT_TRUE(StartRun());
  for (const std::string& path : bundles) EXPECT_EQ(scene().Find(path), nullptr) << path;
  EXPECT_EQ(ui->cashAmount, balance);
}

TEST_F(SiteProgressTest, NewGameForgetsTheSiteAndTheBalance) {
  ASSERT_TRUE(StartRun());
  BuyAt(kFirstZone, 1.5);
  SiteProgress::instance->NewGame();
  EXPECT_TRUE(scene().restartRequested());
  for (const auto& [key, value] : settings.AllValues()) {
    EXPECT_FALSE(key.starts_with(SiteProgress::kPrefix)) << key;
    EXPECT_NE(key, game::UiManager::kCashKey);
  }
  ASSERT_TRUE(StartRun());
  EXPECT_NE(scene().Find(kFirstZone), nullptr);
  EXPECT_EQ(ui->cashAmount, game::UiManager::kFirstRunCash);
}

struct DamagedRecord {
  const char* name;
  std::vector<std::pair<std::string, int>> values;
  const char* why;
};

class DamagedRecordTest : public SiteProgressTest, public testing::WithParamInterface<DamagedRecord> {};

// Nothing of a record that cannot be used is applied; it is set aside and the balance stays.
TEST_P(DamagedRecordTest, IsSetAsideAndTheSiteStartsAsBuilt) {
  settings.SetInt("CashAmount", 700);
  for (const auto& [key, value] : GetParam().values)
    settings.SetInt(std::string(SiteProgress::kPrefix) + key, value);
  ASSERT_TRUE(StartRun());
  EXPECT_NE(scene().Find(kFirstZone), nullptr);
  EXPECT_EQ(Price(kFirstZone), 600);
  EXPECT_FALSE(npc->assistant->activeSelf());
  EXPECT_EQ(ui->cashAmount, 700);
  EXPECT_TRUE(LogHas("progress: the saved site cannot be used: "));
  EXPECT_TRUE(LogHas(GetParam().why));
  int setAside = 0;
  for (const auto& [key, value] : settings.AllValues()) {
    EXPECT_FALSE(key.starts_with(SiteProgress::kPrefix)) << key;
    setAside += key.starts_with(SiteProgress::kSetAsidePrefix) ? 1 : 0;
  }
  EXPECT_EQ(setAside, static_cast<int>(GetParam().values.size()));
}

const std::string kFirstOpen = std::string("Open.") + kFirstZone;
INSTANTIATE_TEST_SUITE_P(
    Records, DamagedRecordTest,
    testing::Values(
        DamagedRecord{"UnknownVersion", {{"Version", 9}, {kFirstOpen, 1}}, "its version 9 is not one"},
        DamagedRecord{"NoVersion", {{kFirstOpen, 1}}, "it has no version"},
        DamagedRecord{"UnknownKey", {{"Version", 1}, {kFirstOpen, 1}, {"Colour", 3}}, "it holds \"Colour\""},
        DamagedRecord{"ZoneNotOnThisSite",
                      {{"Version", 1}, {kFirstOpen, 1}, {"Open.Site/Nowhere", 1}},
                      "\"Open.Site/Nowhere\" names no buy zone"},
        DamagedRecord{"PriceAboveTheZones",
                      {{"Version", 1}, {std::string("Zone.") + kFirstZone, 900}},
                      "a price above"},
        DamagedRecord{"StepsWithAGap",
                      {{"Version", 1}, {"Steps", 2}, {"Purchase.1", 1}},
                      "its steps do not run from 1 to its count of 2"},
        DamagedRecord{"TwoChangesOnOneStep",
                      {{"Version", 1}, {"Steps", 1}, {kFirstOpen, 1}, {"Purchase.1", 1}},
                      "takes step 1, which is not a step of its own"},
        DamagedRecord{"TheSamePurchaseTwice",
                      {{"Version", 1}, {"Steps", 2}, {"Purchase.1", 1}, {"Purchase.2", 1}},
                      "it buys the same thing twice"},
        DamagedRecord{"PurchaseOfNoKind",
                      {{"Version", 1}, {"Steps", 1}, {"Purchase.1", 77}},
                      "which this game does not know"}),
    [](const testing::TestParamInfo<DamagedRecord>& paramInfo) { return std::string(paramInfo.param.name); });

// Killed at random moments while it pays for zones, a run leaves a balance and zones that agree:
// nothing paid without its effect, no effect without its payment.
TEST_F(SiteProgressTest, AKillDuringAPurchaseLeavesTheBalanceAndTheZonesInStep) {
  constexpr int kRounds = 40;
  std::mt19937 random(20270102);
  // The child tells each frame it has finished; the kill lands somewhere in the frame after the
  // chosen one, from the walk onto the first zone (whose pad waits for the worker to stand) to the
  // second zone's payments.
  std::uniform_int_distribution<int> killAfterFrames(40, 260);
  int midPurchase = 0;
  for (int round = 0; round < kRounds; ++round) {
    const std::filesystem::path folder = platform::testing::FreshTestFolder();
    testing_support::ForkedChild child([&](int ackFd) {
      platform::FileSettings files(folder, {});
      host().UsePersistentSettings(&files);
      if (!StartRun()) ::_exit(3);
      const Vec2 first = GroundOf(kFirstZone);
      const Vec2 second = GroundOf(kSecondZone);
      auto stepTowards = [&](Vec2 target) {
        const platform::Vec3 at = player->transform().position();
        const Vec2 towards = target - Vec2(at.x, at.z);
        Frames(1, glm::length(towards) < 0.15f ? platform::InputFrame{} : Stick(glm::normalize(towards)));
        const char done = 1;
        if (::write(ackFd, &done, 1) != 1) ::_exit(4);
      };
      for (int frame = 0; frame < 120; ++frame) stepTowards(first);
      for (int frame = 0; frame < 60 * 60; ++frame) stepTowards(second);
    });
    ASSERT_TRUE(child.started());
    for (int frames = killAfterFrames(random); frames > 0; --frames) {
      char done = 0;
      ASSERT_EQ(::read(child.reports(), &done, 1), 1);
    }
    child.Kill();

    platform::FileSettings kept(folder, {});
    auto price = [&kept](const char* zone, int scenePrice) {
      if (kept.HasKey(std::string("SiteProgress.Open.") + zone)) return 0;
      return kept.GetInt(std::string("SiteProgress.Zone.") + zone, scenePrice);
    };
    const int paid = (600 - price(kFirstZone, 600)) + (400 - price(kSecondZone, 400));
    int collected = 0;
    for (const auto& [key, value] : kept.AllValues())
      collected += key.starts_with("SiteProgress.Collected.") ? 1 : 0;
    const int balance = kept.GetInt("CashAmount", game::UiManager::kFirstRunCash);
    EXPECT_EQ(balance, game::UiManager::kFirstRunCash + 10 * collected - paid) << "round " << round;
    if (paid != 0 && paid != 600 && paid != 600 + 400) ++midPurchase;
  }
  // The kills must have landed among payments for the test to mean anything.
  EXPECT_GT(midPurchase, 0);
}

}  // namespace
