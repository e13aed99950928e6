// The autoplayer on the built-in site and on a site laid out differently: it buys early, reaches
// every unlock, loses nothing, and plays the same game for the same seed.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/autoplay/site_roles.h"
#include "app/report/play_summary.h"
#include "app/report/report_page.h"
#include "autoplay_site.h"
#include "embedded/oil_site.h"
#include "game/core/npc_manager.h"
#include "game/core/ui_manager.h"
#include "game/core/unlock_manager.h"
#include "game/expansion/buy_zone.h"
#include "game/expansion/drill_controller.h"
#include "game/player/player_controller.h"
#include "platform/navigation/nav_agent.h"
#include "support/test_folder.h"

namespace {

using app::MilestoneKind;

// Components of a kind anywhere in the scene, shown or not.
template <class T>
int CountAll(const platform::GameObject& object) {
  int count = object.GetComponent<T>() ? 1 : 0;
  for (std::size_t i = 0; i < object.transform().childCount(); ++i)
    count += CountAll<T>(object.transform().GetChild(i)->gameObject());
  return count;
}
template <class T>
int CountAll(const platform::Scene& scene) {
  int count = 0;
  for (const platform::GameObject* root : scene.Roots()) count += CountAll<T>(*root);
  return count;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

std::smatch Match(const std::string& text, const char* pattern) {
  std::smatch match;
  std::regex_search(text, match, std::regex(pattern));
  return match;
}

int Count(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

class AutoplayTest : public app_testing::AutoplaySite {};

// One long run: the whole site, read back from the scene itself as well as from the record.
TEST_F(AutoplayTest, BuysWithinAMinuteReachesEveryUnlockAndLosesNothing) {
  ASSERT_TRUE(LoadSite(scenes::kOilSite));
  ASSERT_EQ(CountAll<game::Specifications>(scene()), 18);
  bool complete = false;
  PlayUntil(1800.0, [&] {
    complete =
        !observer->milestones().empty() && observer->milestones().back().kind == MilestoneKind::ChainComplete;
    return complete;
  });
  Play(3.0);  // the last bundles of the chain's purchase fly on
  const app::PlayRecord record = Finish();

  ASSERT_FALSE(record.purchases.empty());
  EXPECT_LT(record.purchases.front().time, 60.0);
  EXPECT_TRUE(complete) << "the whole chain was not done in 1800 s";

  // Every buy zone paid off and its machine running; both assistants at work at the bought speed; the
  // larger carry limit; all three drill sites drilled and the worker back.
  EXPECT_EQ(CountAll<game::Specifications>(scene()), 0);
  for (const auto& unlocked : game::UnlockManager::instance->unlockObjects)
    EXPECT_TRUE(unlocked->activeInHierarchy()) << unlocked->name;
  const game::NPC_Manager& staff = *game::NPC_Manager::instance;
  for (const auto& assistant : {staff.assistant, staff.secondAssistant}) {
    ASSERT_TRUE(assistant->activeSelf()) << assistant->name;
    EXPECT_EQ(assistant->GetComponent<platform::NavAgent>()->speed, game::UiManager::kUpgradedAssistantSpeed);
  }
  EXPECT_EQ(game::UiManager::instance->pc->carryLimit, game::UiManager::kUpgradedCarryLimit);
  ASSERT_EQ(game::UnlockManager::instance->drillComponents.size(), 3u);
  for (const auto& rig : game::UnlockManager::instance->drillComponents)
    EXPECT_FALSE(rig->GetComponentInChildren<game::DrillController>()->isCanDrill()) << rig->name;
  EXPECT_TRUE(game::UiManager::instance->pc->gameObject().activeSelf());

  // Nothing lost: the autoplayer never uses the trash, and no can or bundle is left behind.
  EXPECT_EQ(record.losses.cansTrashed, 0);
  EXPECT_EQ(record.losses.cansStranded, 0);
  EXPECT_EQ(record.losses.bundlesNeverCollected, 0);
  // Bundles stacked above the worker's reach are a known fault of the pile's marker, mended apart.
  EXPECT_EQ(record.losses.bundlesOutOfReach, 0) << "bundles out of reach on a tall pile (known pile fault)";
}

// The money adds up: what came in, less what was spent, is what the balance gained; every bundle a car
// paid was collected or still lies on the pile.
TEST_F(AutoplayTest, TheRecordAgreesWithTheGame) {
  ASSERT_TRUE(LoadSite(scenes::kOilSite));
  const int bundlesAtStart = static_cast<int>(app::ReadSiteRoles(scene()).cash.size());
  Play(125.0);
  const app::PlayRecord record = Finish();

  EXPECT_EQ(record.balanceFinal, game::UiManager::instance->cashAmount);
  ASSERT_FALSE(record.samples.empty());
  EXPECT_EQ(record.samples.back().balance, record.balanceFinal);
  EXPECT_DOUBLE_EQ(record.samples.back().time, scene().time().time);
  ASSERT_EQ(record.incomePerMinute.size(), 3u);

  std::int32_t income = 0;
  for (const std::int32_t minute : record.incomePerMinute) income += minute;
  std::int32_t spent = 0;
  for (const app::Purchase& purchase : record.purchases) spent += purchase.price;
  EXPECT_EQ(income - spent, record.balanceFinal - game::UiManager::kFirstRunCash);

  int served = 0;
  for (const int cars : record.samples.back().carsServed) served += cars;
  EXPECT_GT(served, 20);
  const int onGround = static_cast<int>(app::ReadSiteRoles(scene()).cash.size());
  EXPECT_EQ(bundlesAtStart + served, income / game::UiManager::kBundleValue + onGround);

  // The page plots what the summary says.
  const std::filesystem::path dir = platform::testing::FreshTestFolder();
  app::WriteReport(dir, record, {});
  const nlohmann::json summary = nlohmann::json::parse(ReadFile(dir / "summary.json"));
  EXPECT_EQ(summary["balance_final"], record.balanceFinal);
  EXPECT_EQ(summary["income_per_min"], nlohmann::json(record.incomePerMinute));
  EXPECT_EQ(summary["first_purchase_s"], std::round(record.purchases.front().time * 100.0) / 100.0);
  EXPECT_TRUE(summary["chain_complete_s"].is_null());
  EXPECT_EQ(summary["cash_lost"], 0);
  EXPECT_EQ(summary["cans_lost"], 0);
  ASSERT_EQ(summary["purchases"].size(), record.purchases.size());
  EXPECT_EQ(summary["purchases"][0]["name"], "PlayerCapacity");
  const std::string page = ReadFile(dir / "index.html");
  const std::smatch last = Match(page, R"re(data-series="balance" data-last="(-?[0-9]+)")re");
  ASSERT_FALSE(last.empty());
  EXPECT_EQ(std::stoi(last[1]), record.balanceFinal);
  for (const char* series : {"served-PetrolPump1", "served-PetrolPump2", "oil-pumps", "carried", "refiner",
                             "bench", "petrol-pumps", "frame-mean"})
    EXPECT_NE(page.find(fmt::format("data-series=\"{}\"", series)), std::string::npos) << series;
  EXPECT_EQ(Count(page, "<rect data-bar="), static_cast<int>(record.incomePerMinute.size()));
  const std::optional<app::Wait> wait = app::LongestWait(record);
  ASSERT_TRUE(wait) << "the first pads outrun the first minutes' cash";
  EXPECT_EQ(summary["longest_wait_s"], std::round(wait->seconds * 100.0) / 100.0);
  EXPECT_NE(page.find(fmt::format("longest wait with nothing affordable<b>{:.0f} s", wait->seconds)),
            std::string::npos);
}

TEST_F(AutoplayTest, TheSameSeedPlaysTheSameGame) {
  const auto play = [this](std::uint64_t seed) {
    player = app::AutoPlayer(seed);
    EXPECT_TRUE(LoadSite(scenes::kOilSite));
    Play(30.0);
    const platform::Vec3 at = game::UiManager::instance->pc->transform().position();
    std::vector<double> trace{at.x, at.y, at.z};
    for (const app::PlaySample& sample : Finish().samples) trace.push_back(sample.balance);
    return trace;
  };
  const std::vector<double> first = play(7);
  EXPECT_EQ(play(7), first);
  EXPECT_NE(play(8), first);
}

// The site read from the scene, not from the built-in layout: the desk and the buy zones elsewhere.
TEST_F(AutoplayTest, PlaysASiteLaidOutDifferently) {
  nlohmann::json site = nlohmann::json::parse(scenes::kOilSite);
  for (nlohmann::json& object : site["objects"]) {
    if (object.value("name", "") != "Site") continue;
    for (nlohmann::json& part : object["children"]) {
      if (part["name"] == "ManagerDeskArea") part["position"] = {2, 0, -12};
      if (part["name"] == "BuyZoneArea") part["position"] = {-7, 0, -15};
    }
  }
  ASSERT_TRUE(LoadSite(site.dump()));
  Play(50.0);
  const app::PlayRecord record = Finish();
  ASSERT_GE(record.purchases.size(), 5u);
  EXPECT_EQ(record.purchases[0].name, "PlayerCapacity");
  EXPECT_EQ(record.purchases[4].name, "BuyPetrolPump3");
  EXPECT_TRUE(record.FirstOf(MilestoneKind::FirstSale));
  EXPECT_TRUE(record.FirstOf(MilestoneKind::Drilled));
}

}  // namespace
