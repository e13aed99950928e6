// Buying: a buy zone is paid off in steps of 100 while the worker stands in it, keeps what is left
// when the worker walks off, and once paid opens its machine and the next zone of its chain.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/core/unlock_manager.h"
#include "game/expansion/buy_zone.h"
#include "game/game_components.h"
#include "platform/scene/scene.h"
#include "platform/scene_file/component_registry.h"
#include "player_scene.h"

namespace {

using game::Specifications;
using game_testing::PlayerScene;
using platform::GameObject;
using platform::Ref;
using platform::Vec3;

// What a zone costs and where it stands; the worker starts at the origin.
struct ZoneDef {
  std::int32_t price = 300;
  std::int32_t currentId = 0;
  Vec3 at{0.0f, 0.0f, 0.0f};
  bool active = true;
};

class BuyZoneTest : public PlayerScene {
 protected:
  // Two machines to open, zone "First" (which the worker starts in) chained to zone "Second".
  void LoadSite(std::int32_t balance, ZoneDef first,
                ZoneDef second = {.price = 2500, .currentId = 1, .at = {4.0f, 0.0f, 0.0f}, .active = false},
                float buyWaitSeconds = 0.0f) {
    if (balance != game::UiManager::kFirstRunCash) settings.SetInt(game::UiManager::kCashKey, balance);
    Load({}, [&](platform::Scene& s) {
      player->buyWaitSeconds = buyWaitSeconds;
      // The thrown bundle only shows the payment; unlike a pile bundle it cannot be collected.
      game->cash = platform::TemplateRef(s.CreateTemplate("ThrownCash"));
      auto& unlocks = s.CreateObject("Unlocks").AddComponent<game::UnlockManager>();
      for (const char* name : {"Machine0", "Machine1"}) {
        GameObject& machine = s.CreateObject(name);
        machine.SetActive(false);
        unlocks.unlockObjects.emplace_back(machine);
      }
      GameObject& next = Zone(s, "Second", second);
      Zone(s, "First", first).GetComponent<Specifications>()->nextToUnlock = next;
    });
  }

  static GameObject& Zone(platform::Scene& s, std::string name, const ZoneDef& def) {
    GameObject& zone = s.CreateObject(std::move(name));
    zone.tag = "BuyPumpMachine";
    zone.transform().SetPosition(def.at + Vec3(0.0f, 1.0f, 0.0f));
    auto& volume = zone.AddComponent<platform::BoxCollider>();
    volume.SetSize({1.0f, 2.0f, 1.0f});
    volume.SetIsTrigger(true);
    GameObject& label = s.CreateObject("Price", &zone);
    label.AddComponent<platform::UiElement>();
    GameObject& reach = s.CreateObject("Reach", &zone);
    reach.transform().SetLocalPosition({1.0f, -0.9f, 0.0f});
    auto& buyZone = zone.AddComponent<Specifications>();
    buyZone.price = def.price;
    buyZone.currentId = def.currentId;
    buyZone.priceText = label.AddComponent<platform::Text>();
    buyZone.reachPos = reach.transform();
    zone.SetActive(def.active);
    return zone;
  }

  GameObject* Find(const char* path) { return scene().Find(path); }
  Specifications& BuyZoneAt(const char* zone) { return Find(zone)->Require<Specifications>(); }
  bool Active(const char* path) {
    GameObject* object = Find(path);
    return object && object->activeSelf();
  }
};

struct PaymentCase {
  const char* name;
  std::int32_t balance;
  std::int32_t price;
  std::int32_t balanceAfter;
  std::int32_t priceAfter;  // of a zone that stays
  bool opens;
};

class BuyZonePayments : public BuyZoneTest, public testing::WithParamInterface<PaymentCase> {};

// The worker stands still in the zone until the buying is over, whichever way it ends.
TEST_P(BuyZonePayments, EndsAsTheBalanceAndPriceAllow) {
  const PaymentCase& c = GetParam();
  LoadSite(c.balance, {.price = c.price});
  Seconds(3.0);
  EXPECT_EQ(ui->cashAmount, c.balanceAfter);
  EXPECT_EQ(cashText->text, std::to_string(c.balanceAfter));
  EXPECT_EQ(settings.GetInt("CashAmount"), c.balanceAfter) << "every step is saved";
  EXPECT_EQ(Active("Machine0"), c.opens);
  EXPECT_EQ(Active("Second"), c.opens);
  EXPECT_FALSE(Active("Machine1")) << "the next zone's machine waits for that zone";
  if (c.opens) {
    EXPECT_EQ(Find("First"), nullptr) << "a paid zone is gone";
  } else {
    ASSERT_NE(Find("First"), nullptr);
    EXPECT_EQ(BuyZoneAt("First").price, c.priceAfter);
    EXPECT_EQ(BuyZoneAt("First").priceText->text, std::to_string(c.priceAfter)) << "all below a thousand";
  }
  EXPECT_TRUE(player->isColliding());
  EXPECT_THAT(log().lines(), testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, BuyZonePayments,
                         testing::Values(PaymentCase{"ThreeFullSteps", 1000, 300, 700, 0, true},
                                         // A step takes a full 100 from both, whatever is left of either.
                                         PaymentCase{"PartStepTakesAFullHundred", 1000, 150, 800, 0, true},
                                         PaymentCase{"BalanceAboveZeroPaysAFullStep", 30, 500, -70, 400,
                                                     false},
                                         PaymentCase{"EmptyBalancePaysNothing", 0, 500, 0, 500, false},
                                         PaymentCase{"NegativeBalancePaysNothing", -70, 400, -70, 400, false},
                                         PaymentCase{"FreeZoneOpensWithoutMoney", 0, 0, 0, 0, true},
                                         PaymentCase{"OverpaidZoneOpensAsWell", -30, -50, -30, 0, true},
                                         PaymentCase{"BalanceRunsOutMidway", 250, 1000, -50, 700, false}),
                         [](const auto& paramInfo) { return paramInfo.param.name; });

// The label counts the remainder down in plain numbers and shows the overpaid -50 for one frame.
TEST_F(BuyZoneTest, TheLabelShowsEachRemainder) {
  LoadSite(1000, {.price = 150});
  const Ref<platform::Text> label = BuyZoneAt("First").priceText;
  std::vector<std::string> shown{label->text};
  int framesAtMinus50 = 0;
  for (int frame = 0; frame < 120 && label; ++frame) {
    Frames(1);
    if (!label) break;
    if (label->text != shown.back()) shown.push_back(label->text);
    if (label->text == "-50") ++framesAtMinus50;
  }
  EXPECT_THAT(shown, testing::ElementsAre("150", "50", "-50"));
  EXPECT_EQ(framesAtMinus50, 1);
  EXPECT_EQ(ui->cashAmount, 800);
}

TEST_F(BuyZoneTest, TheShortLabelGivesWayToThePlainRemainder) {
  LoadSite(1000, {.price = 1500});
  EXPECT_EQ(BuyZoneAt("First").priceText->text, "1K");
  Seconds(0.15);
  EXPECT_EQ(BuyZoneAt("First").priceText->text, "1400");
}

// Walking off ends the buying after at most the step under way; the zone keeps the rest, and
// walking back in goes on from there.
TEST_F(BuyZoneTest, LeavingStopsAndComingBackGoesOn) {
  LoadSite(1000, {.price = 1000});
  Seconds(0.3);
  int frames = 0;
  while (player->isColliding() && frames++ < 60) Frames(1, Stick({1.0f, 0.0f}));
  ASSERT_FALSE(player->isColliding());
  const std::int32_t atExit = ui->cashAmount;
  ASSERT_LT(atExit, 1000) << "it paid before it left";
  Seconds(1.0);
  EXPECT_GE(ui->cashAmount, atExit - game::PlayerController::kPayStep);
  const std::int32_t outside = ui->cashAmount;
  EXPECT_EQ(BuyZoneAt("First").price, outside) << "every step took 100 from both";
  EXPECT_EQ(BuyZoneAt("First").priceText->text, std::to_string(outside));
  Seconds(1.0);
  EXPECT_EQ(ui->cashAmount, outside) << "nothing is paid from outside";

  frames = 0;
  while (!player->isColliding() && frames++ < 60) Frames(1, Stick({-1.0f, 0.0f}));
  ASSERT_TRUE(player->isColliding());
  Seconds(0.5);
  EXPECT_LT(ui->cashAmount, outside);
  EXPECT_EQ(BuyZoneAt("First").price, ui->cashAmount);
  EXPECT_FALSE(Active("Machine0"));
}

// Two entries while the first routine is still paying: both pay side by side, and the zone
// opens once.
TEST_F(BuyZoneTest, TwoRoutinesOnOneZoneOpenItOnce) {
  LoadSite(1000, {.price = 300});
  player->EnterBuyZone(*Find("First"));
  Seconds(2.0);
  EXPECT_EQ(ui->cashAmount, 600) << "two steps each, the second pair overpaying by 100";
  EXPECT_EQ(Find("First"), nullptr);
  EXPECT_TRUE(Active("Machine0"));
  EXPECT_TRUE(Active("Second"));
  EXPECT_THAT(log().lines(), testing::IsEmpty());
}

// The chain: the next zone makes its short label when it comes alive, and is bought in turn.
TEST_F(BuyZoneTest, TheNextZoneOfTheChainIsBoughtInTurn) {
  LoadSite(3000, {.price = 100});
  Seconds(0.5);
  ASSERT_TRUE(Active("Second"));
  EXPECT_EQ(BuyZoneAt("Second").priceText->text, "2K");
  EXPECT_EQ(ui->cashAmount, 2900);
  Seconds(0.8, Stick({1.0f, 0.0f}));  // onto the second zone, four to the east
  Seconds(4.0);
  EXPECT_EQ(Find("Second"), nullptr);
  EXPECT_TRUE(Active("Machine1"));
  EXPECT_EQ(ui->cashAmount, 400);
}

// The bundle thrown at each step flies to the zone's landing point and goes; the next steps do
// not wait for it.
TEST_F(BuyZoneTest, EachStepThrowsABundleThatLandsAndGoes) {
  LoadSite(1000, {.price = 500});
  const Vec3 landing = BuyZoneAt("First").reachPos->position();
  auto thrown = [&] {
    std::vector<GameObject*> found;
    for (GameObject* root : scene().Roots())
      if (root->name == "ThrownCash") found.push_back(root);
    return found;
  };
  ASSERT_EQ(thrown().size(), 1u) << "the first step throws inside the entry";
  const Ref<GameObject> first(thrown().front());
  EXPECT_GT(glm::distance(first->transform().position(), landing), 0.8f);
  Frames(10);
  ASSERT_TRUE(first);
  EXPECT_EQ(thrown().size(), 2u);
  Vec3 last = first->transform().position();
  for (int frame = 0; frame < 60 && first; ++frame) {
    last = first->transform().position();
    Frames(1);
  }
  EXPECT_FALSE(first) << "a landed bundle goes";
  EXPECT_LT(glm::distance(last, landing), 0.3f) << "its last frame was close to the landing point";
  Seconds(2.0);
  EXPECT_TRUE(thrown().empty());
  EXPECT_EQ(ui->cashAmount, 500);
}

// With a wait, a zone pays only once the worker has stood on it that long: a step across it pays
// nothing, and standing on pays as before, the wait later.
struct WaitCase {
  const char* name;
  double standSeconds;  // before walking off east; the zone is a metre wide
  std::int32_t balanceAfter;
};

class BuyZoneWait : public BuyZoneTest, public testing::WithParamInterface<WaitCase> {
 protected:
  static constexpr float kWait = 0.4f;
  static constexpr ZoneDef kFarSecond{
      .price = 2500, .currentId = 1, .at = {40.0f, 0.0f, 0.0f}, .active = false};
};

TEST_P(BuyZoneWait, PaysOnlyAfterStandingOnTheZone) {
  const WaitCase& c = GetParam();
  LoadSite(1000, {.price = 1000}, kFarSecond, kWait);
  ASSERT_TRUE(player->isColliding());
  Seconds(c.standSeconds);
  int frames = 0;
  while (player->isColliding() && frames++ < 60) Frames(1, Stick({1.0f, 0.0f}));
  Seconds(2.0);
  EXPECT_EQ(ui->cashAmount, c.balanceAfter);
  EXPECT_EQ(BuyZoneAt("First").price, c.balanceAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, BuyZoneWait,
                         testing::Values(WaitCase{"BrushedPaysNothing", 0.0, 1000},
                                         WaitCase{"LeftBeforeTheWaitPaysNothing", 0.1, 1000},
                                         // The first step at the wait's end, then one about each
                                         // 0.1 s until the worker is off.
                                         WaitCase{"StoodPaysAfterTheWait", 0.6, 600}),
                         [](const auto& paramInfo) { return paramInfo.param.name; });

TEST_F(BuyZoneTest, AWaitThatEndsAfterALaterEntryLeavesThePayingToIt) {
  LoadSite(1000, {.price = 300}, {.price = 2500, .currentId = 1, .at = {40.0f, 0.0f, 0.0f}, .active = false},
           0.4f);
  Seconds(0.2);
  player->EnterBuyZone(*Find("First"));  // a second entry before the first wait is over
  Seconds(0.25);
  EXPECT_EQ(ui->cashAmount, 1000) << "the first entry's wait ended, but not the second's";
  Seconds(1.0);
  EXPECT_EQ(ui->cashAmount, 700) << "one routine paid it off";
  EXPECT_EQ(Find("First"), nullptr);
}

// A zone whose id is outside the unlock list opens nothing and takes nothing, and the entry
// still counts as one for the flag.
TEST_F(BuyZoneTest, AnIdOutsideTheListEndsTheEntry) {
  for (std::int32_t id : {2, -1}) {
    LoadSite(1000, {.price = 300, .currentId = id});
    Seconds(1.0);
    EXPECT_TRUE(player->isColliding()) << id;
    EXPECT_EQ(ui->cashAmount, 1000) << id;
    EXPECT_EQ(BuyZoneAt("First").price, 300) << id;
    EXPECT_FALSE(Active("Machine0")) << id;
    EXPECT_THAT(log().lines(), testing::IsEmpty()) << id;
  }
}

// Without the manager the entry ends at the lookup, contained and logged once; the flag stays set.
TEST_F(BuyZoneTest, WithoutTheUnlockManagerTheEntryEndsAtTheLookup) {
  Load({}, [](platform::Scene& s) { Zone(s, "First", {}); });
  Seconds(1.0);
  EXPECT_TRUE(player->isColliding());
  EXPECT_EQ(ui->cashAmount, 1000);
  EXPECT_THAT(log().lines(),
              testing::ElementsAre(testing::HasSubstr("PlayerController on Player in OnTriggerEnter")));
}

TEST(ShortPrice, ShowsWholeThousandsFromAThousandUp) {
  const std::vector<std::pair<std::int32_t, const char*>> cases{
      {0, "0"},     {100, "100"}, {999, "999"},   {1000, "1K"}, {1001, "1K"},
      {1999, "1K"}, {2500, "2K"}, {12345, "12K"}, {-50, "-50"}, {-1500, "-1500"}};
  for (const auto& [price, text] : cases) EXPECT_EQ(game::ShortPrice(price), text) << price;
}

// Scene files set these by name, in this order.
TEST(BuyZoneClasses, AreRegisteredWithTheirSceneFields) {
  platform::ComponentRegistry registry;
  game::RegisterGameComponents(registry);
  auto fields = [&](const char* type) {
    std::vector<std::string_view> names;
    if (const platform::ComponentType* found = registry.Find(type))
      for (const auto& field : found->fields) names.push_back(field.name);
    return names;
  };
  EXPECT_THAT(fields("Specifications"),
              testing::ElementsAre("price", "currentId", "priceText", "reachPos", "nextToUnlock"));
  EXPECT_THAT(fields("UnlockManager"), testing::ElementsAre("unlockObjects", "drillComponents", "dottedAreas",
                                                            "drillAreas", "currentObjectToUnlock"));
  EXPECT_THAT(fields("DrillSpecification"), testing::ElementsAre("unlockId"));
}

}  // namespace
