// The built-in site: it loads without a fault through the game's registration, its managers are
// in place, and the worker can walk over the starting bundles and collect them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "default_site_fixture.h"
#include "embedded/oil_site.h"
#include "game/ads/ads.h"
#include "game/ads/timer_ad.h"
#include "game/core/camera_manager.h"
#include "game/core/game_manager.h"
#include "game/core/npc_manager.h"
#include "game/core/tags.h"
#include "game/core/ui_manager.h"
#include "game/core/unlock_manager.h"
#include "game/expansion/buy_zone.h"
#include "game/fuel/can_refiner.h"
#include "game/fuel/oil_generator.h"
#include "game/game_components.h"
#include "platform/scene_file/scene_file.h"
#include "platform/services/settings.h"

namespace {

using platform::Vec2;

// Turns a site that did not load into a fatal failure; faults in the scene text have by then been
// reported one by one by the fixture.
class DefaultSceneTest : public testing_support::DefaultSiteFixture {
 protected:
  void Load() { ASSERT_TRUE(LoadDefaultSite()); }
};

// Keeps the order of registration. The result holds views and not copies, so it is meant to be
// used while the type is still registered.
std::vector<std::string_view> FieldNames(const platform::ComponentType& type) {
  std::vector<std::string_view> names;
  for (const auto& field : type.fields) names.push_back(field.name);
  return names;
}

TEST_F(DefaultSceneTest, EveryGameClassIsRegisteredWithItsSceneFields) {
  for (const char* name :
       {"UiManager", "GameManager", "UnlockManager", "CameraManager", "NPC_Manager", "CanRefiner", "TimerAd",
        "_Ads", "PlayerController", "DrillSpecification", "DrillController", "GravelHit", "SelfDestroy"}) {
    EXPECT_NE(registry.Find(name), nullptr) << name;
  }
  ASSERT_NE(registry.Find("PlayerController"), nullptr);
  EXPECT_THAT(
      FieldNames(*registry.Find("PlayerController")),
      testing::ElementsAre("joystick", "speed", "refinerThrowPos", "stackSpeed", "stackPos", "carryLimit",
                           "currentCarrying", "textPanel", "currentText", "totalText", "buyWaitSeconds"));
  EXPECT_THAT(FieldNames(*registry.Find("GameManager")),
              testing::ElementsAre("cash", "cashStack", "cashPos", "plane", "drillComponents", "drillParent",
                                   "drillPlayer", "drillMachine", "mainPlayer", "flowParticle",
                                   "oilPumpMachine", "refinerMachine", "petrolPump", "drillId"));
  EXPECT_THAT(FieldNames(*registry.Find("CameraManager")),
              testing::ElementsAre("mainCamera", "drillCameras"));
  ASSERT_NE(registry.Find("DrillController"), nullptr);
  EXPECT_THAT(FieldNames(*registry.Find("DrillController")),
              testing::ElementsAre("drill", "debrisParticle", "fillBlend", "drillShake", "speed",
                                   "scaleValue", "drillValue"));
  EXPECT_THAT(FieldNames(*registry.Find("UiManager")),
              testing::ElementsAre("cashText", "upgradePanel", "pc", "arrow", "bar", "oilPump", "oilPump2",
                                   "saveNotice"));
}

TEST_F(DefaultSceneTest, LoadsWithEveryManagerInPlace) {
  Load();
  if (IsSkipped()) return;
  // The managers need to have started before their instances and the label are checked.
  Frames(2);
  EXPECT_TRUE(game::UiManager::instance);
  EXPECT_TRUE(game::GameManager::instance);
  EXPECT_TRUE(game::UnlockManager::instance);
  EXPECT_TRUE(game::CameraManager::instance);
  EXPECT_TRUE(game::NPC_Manager::instance);
  EXPECT_TRUE(game::CanRefiner::instance);
  EXPECT_TRUE(game::TimerAd::instance);
  EXPECT_TRUE(game::_Ads::instance);
  EXPECT_EQ(game::UiManager::instance->cashText->text, "1000");
  EXPECT_NE(scene().Find("Main Camera"), nullptr);
  EXPECT_EQ(scene().Find("Main Camera")->tag, "MainCamera");
  // Two frames are too short for the timed ad to log its line, so even that would fail here,
  // unlike in the longer tests below.
  EXPECT_THAT(log().lines(), testing::IsEmpty());
}

TEST_F(DefaultSceneTest, TheWorkerCollectsTheStartingBundles) {
  Load();
  if (IsSkipped()) return;
  // The route is timed, not steered by position: back for 0.6 s, then right for 1.2 s across the
  // pile. A change to the worker's speed, its start or the place of the bundles can break it.
  Seconds(0.6, Stick({0.0f, -1.0f}));
  Seconds(1.2, Stick({1.0f, 0.0f}));
  // Standing still gives the last bundle time to finish its 0.3 s flight and pay. Three bundles
  // make 1000 + 3 * 10 = 1030.
  Seconds(0.5);
  EXPECT_EQ(game::UiManager::instance->cashAmount, 1030);
  EXPECT_EQ(game::UiManager::instance->cashText->text, "1030");
  EXPECT_EQ(settings.GetInt("CashAmount"), 1030);
  EXPECT_EQ(scene().Find("Site/CashPile/Bundle1"), nullptr);
  EXPECT_FLOAT_EQ(game::GameManager::instance->cashPos->position().y, 0.08f)
      << "the pile marker stays on the ground";
  // This also passes on an empty log: the ad's line is allowed, not required.
  EXPECT_THAT(log().lines(), testing::Each(std::string(game::TimerAd::kLogLine))) << "the timed ad is all";
}

// Walked straight at the fence, the worker stops at its rails (west x -23.9, north z 28, south
// z -27.9) instead of wandering off into the meadow.
TEST_F(DefaultSceneTest, TheFenceHoldsTheWorkerIn) {
  for (const Vec2 stick : {Vec2(-1.0f, 0.0f), Vec2(0.0f, -1.0f), Vec2(-0.6f, 0.8f)}) {
    SCOPED_TRACE(testing::Message() << "stick " << stick.x << ", " << stick.y);
    Load();
    if (IsSkipped()) return;
    Seconds(15.0, Stick(stick));
    const platform::Vec3 at = game::UiManager::instance->pc->transform().position();
    EXPECT_GT(at.x, -23.9f);
    EXPECT_GT(at.z, -27.9f);
    EXPECT_LT(at.z, 28.0f);
  }
}

// The site's first buy zone, west of the start: standing in it pays 600 off, opens fuel pump 3 with
// its loop, whose cars set off, and brings out the chain's next zone, oil pump 3, with its price and
// the name of what it opens.
TEST_F(DefaultSceneTest, TheFirstBuyZoneOpensTheThirdFuelPump) {
  Load();
  if (IsSkipped()) return;
  platform::GameObject& station = *scene().Find("Site/Station3");
  EXPECT_FALSE(station.activeSelf());
  Frames(1);
  EXPECT_EQ(scene().Find("Site/BuyZoneArea/BuyPetrolPump3/Label/Price")->GetComponent<platform::Text>()->text,
            "600");
  Seconds(1.0, Stick({-1.0f, 0.0f}));
  Seconds(0.5, Stick({0.0f, -1.0f}));
  Seconds(1.5);
  EXPECT_EQ(game::UiManager::instance->cashAmount, 400);
  EXPECT_EQ(scene().Find("Site/BuyZoneArea/BuyPetrolPump3"), nullptr);
  EXPECT_TRUE(station.activeSelf());
  platform::GameObject* next = scene().Find("Site/BuyZoneArea/BuyOilPump3");
  ASSERT_NE(next, nullptr);
  EXPECT_TRUE(next->activeSelf());
  EXPECT_EQ(next->GetComponent<game::Specifications>()->priceText->text, "400");
  EXPECT_EQ(scene().Find("Site/BuyZoneArea/BuyOilPump3/Label/What")->GetComponent<platform::Text>()->text,
            "OIL PUMP 3");
  EXPECT_FALSE(scene().Find("Site/Crew3")->activeSelf());
  const platform::Vec3 car = scene().Find("Site/Station3/RoadLoop3/Car1")->transform().position();
  Seconds(3.0);
  EXPECT_GT(glm::distance(scene().Find("Site/Station3/RoadLoop3/Car1")->transform().position(), car), 1.0f)
      << "pump 3's cars drive their loop";
  EXPECT_THAT(log().lines(), testing::Not(testing::Contains(testing::HasSubstr("error"))));
}

// A fresh pad's price label drops the hundreds of a price in thousands, so every pad on the site
// (shown or still to come) whose label would hide part of its price names the whole price under it.
TEST_F(DefaultSceneTest, EveryPadWhosePriceReadsInThousandsNamesItsExactPrice) {
  Load();
  if (IsSkipped()) return;
  int shortened = 0;
  std::vector<platform::GameObject*> pending = scene().Roots();
  while (!pending.empty()) {
    platform::GameObject* object = pending.back();
    pending.pop_back();
    for (std::size_t i = 0; i < object->transform().childCount(); ++i)
      pending.push_back(&object->transform().GetChild(i)->gameObject());
    const auto* terms = object->GetComponent<game::Specifications>();
    if (!terms || terms->price % 1000 == 0 || game::ShortPrice(terms->price) == std::to_string(terms->price))
      continue;
    ++shortened;
    const platform::GameObject* what = scene().Find(object->Path() + "/Label/What");
    ASSERT_NE(what, nullptr) << object->Path();
    EXPECT_THAT(what->GetComponent<platform::Text>()->text,
                testing::EndsWith(" FOR " + std::to_string(terms->price)))
        << object->Path();
  }
  EXPECT_GT(shortened, 0);
}

}  // namespace
