// The upgrade panel on the built-in site: the worker walks onto the desk's pad, the panel opens,
// its buttons are pressed with the pointer, and each button takes 100 and does its part.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "default_site_fixture.h"
#include "game/core/npc_manager.h"
#include "game/core/ui_manager.h"
#include "game/fuel/oil_generator.h"
#include "game/player/player_controller.h"
#include "platform/navigation/nav_agent.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_graphics.h"

namespace {

using platform::GameObject;
using platform::Vec2;
using platform::Vec3;

constexpr const char* kPanel = "HUD/UpgradePanel";

class UpgradePanelSiteTest : public testing_support::DefaultSiteFixture {
 protected:
  UpgradePanelSiteTest() {
    if (!LoadDefaultSite()) return;
    ui = game::UiManager::instance.Get();
    npc = game::NPC_Manager::instance.Get();
    player = scene().Find("Player")->GetComponent<game::PlayerController>();
    panel = scene().Find(kPanel);
    first = scene().Find("Site/Staff/Assistant1");
    second = scene().Find("Site/Staff/Assistant2");
    for (const char* name : {"Site/OilPump1", "Site/OilPump2"})
      pumps.push_back(scene().Find(name)->GetComponent<game::OilGenerator>());
  }
  bool Loaded() const { return ui && npc && player && panel && first && second; }

  platform::Button& ButtonOf(const std::string& name) {
    return *scene().Find(std::string(kPanel) + "/" + name)->GetComponent<platform::Button>();
  }
  // A press and release on the middle of the button, as a finger would.
  void Press(const std::string& name) {
    const platform::InputFrame screen;
    const Vec2 middle = ButtonOf(name).element()->ScreenRect(screen.screenSize)->centre();
    platform::InputFrame down;
    down.pointerHeld = true;
    down.pointerPosition = middle;
    Frames(1, down);
    Frames(1);
  }
  bool WalkTo(Vec2 point) { return DefaultSiteFixture::WalkTo(*player, point); }

  game::UiManager* ui = nullptr;
  game::NPC_Manager* npc = nullptr;
  game::PlayerController* player = nullptr;
  GameObject* panel = nullptr;
  GameObject* first = nullptr;
  GameObject* second = nullptr;
  std::vector<game::OilGenerator*> pumps;
};

constexpr Vec2 kDeskPad{-7.3f, -9.8f};

TEST_F(UpgradePanelSiteTest, TheDeskOpensThePanelWhoseButtonsHireAndClose) {
  ASSERT_TRUE(Loaded());
  ASSERT_FALSE(panel->activeSelf());
  ASSERT_TRUE(WalkTo(kDeskPad));
  Seconds(0.5);
  ASSERT_TRUE(panel->activeSelf());
  EXPECT_EQ(panel->transform().localScale(), Vec3(1.0f));

  Press("HireAssistant");
  EXPECT_EQ(ui->cashAmount, 900);
  EXPECT_TRUE(first->activeSelf());
  EXPECT_FALSE(second->activeSelf());

  Press("Close");
  Seconds(0.5);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(ui->cashAmount, 900);

  // Off the pad and back: the panel opens again.
  ASSERT_TRUE(WalkTo(kDeskPad + Vec2(3.0f, 0.0f)));
  ASSERT_TRUE(WalkTo(kDeskPad));
  Seconds(0.5);
  EXPECT_TRUE(panel->activeSelf());
}

// The built-in panel offers only upgrades that change something, and each says what it does.
TEST_F(UpgradePanelSiteTest, OffersOnlyUpgradesThatDoSomething) {
  ASSERT_TRUE(Loaded());
  std::vector<std::string> offered;
  for (std::size_t i = 0; i < panel->transform().childCount(); ++i) {
    GameObject& child = panel->transform().GetChild(i)->gameObject();
    const auto* button = child.GetComponent<platform::Button>();
    if (!button) continue;
    for (const platform::ButtonBinding& binding : button->bindings()) offered.push_back(binding.operation);
    if (child.name == "Close") continue;
    const GameObject* does = scene().Find(std::string(kPanel) + "/" + child.name + "/Does");
    ASSERT_NE(does, nullptr) << child.name;
    EXPECT_FALSE(does->GetComponent<platform::Text>()->text.empty()) << child.name;
  }
  EXPECT_EQ(offered, (std::vector<std::string>{"CloseUpgradePanel", "HireAssistant", "HireSecondAssistant",
                                               "AssistantSpeed", "PlayerCapacity"}));
}

// What each button changes besides the balance.
enum class Effect { HiresFirst, HiresSecond, FasterAssistants, PlayerCarriesMore };

struct ButtonRow {
  const char* button;
  Effect effect;
};

class UpgradeButtonTest : public UpgradePanelSiteTest, public testing::WithParamInterface<ButtonRow> {};

// Each button charges even a balance below its price, and can be pressed again.
TEST_P(UpgradeButtonTest, ChargesAHundredThenDoesItsPart) {
  ASSERT_TRUE(Loaded());
  Frames(1);
  const float speed = npc->speed;
  ui->cashAmount = 50;
  platform::Button& button = ButtonOf(GetParam().button);
  button.Click();
  EXPECT_EQ(ui->cashAmount, -50);
  EXPECT_EQ(ui->cashText->text, "-50");
  EXPECT_EQ(settings.GetInt("CashAmount"), -50);

  const Effect effect = GetParam().effect;
  EXPECT_EQ(first->activeSelf(), effect == Effect::HiresFirst);
  EXPECT_EQ(second->activeSelf(), effect == Effect::HiresSecond);
  EXPECT_EQ(npc->speed, effect == Effect::FasterAssistants ? 3.0f : speed);
  EXPECT_EQ(player->carryLimit, effect == Effect::PlayerCarriesMore ? 10 : 5);
  EXPECT_EQ(npc->carryLimit, 5) << "no button changes what assistants carry";

  button.Click();
  EXPECT_EQ(ui->cashAmount, -150);
  EXPECT_EQ(settings.GetInt("CashAmount"), -150);
}

INSTANTIATE_TEST_SUITE_P(Buttons, UpgradeButtonTest,
                         testing::Values(ButtonRow{"HireAssistant", Effect::HiresFirst},
                                         ButtonRow{"HireSecondAssistant", Effect::HiresSecond},
                                         ButtonRow{"AssistantSpeed", Effect::FasterAssistants},
                                         ButtonRow{"PlayerCapacity", Effect::PlayerCarriesMore}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.button); });

struct CapacityRow {
  const char* name;
  double boughtAt;     // seconds after load; the pumps begin at 2 s and are full by 4.4 s
  std::size_t filled;  // cans on each pump long after
};

class PlayerCapacityTest : public UpgradePanelSiteTest, public testing::WithParamInterface<CapacityRow> {};

// The pumps fill to the worker's limit: one still filling goes on to the new one, a full one waits
// for the next pick-up there. Both show the new total at once.
TEST_P(PlayerCapacityTest, ThePumpsFollowTheNewLimit) {
  ASSERT_TRUE(Loaded());
  Seconds(GetParam().boughtAt);
  ButtonOf("PlayerCapacity").Click();
  EXPECT_EQ(player->carryLimit, 10);
  EXPECT_EQ(player->totalText->text, "/10");
  for (const game::OilGenerator* pump : pumps) EXPECT_EQ(pump->totalText->text, "/10");
  Seconds(10.0);
  for (const game::OilGenerator* pump : pumps) {
    EXPECT_EQ(pump->normalCans.size(), GetParam().filled) << pump->gameObject().name;
    EXPECT_EQ(pump->currentText->text, std::to_string(GetParam().filled));
  }
}

INSTANTIATE_TEST_SUITE_P(Pumps, PlayerCapacityTest,
                         testing::Values(CapacityRow{"WhileFilling", 3.0, 10},
                                         CapacityRow{"WhenFull", 6.0, 5}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// Assistants take their speed once, when hired.
class AssistantSpeedTest : public UpgradePanelSiteTest, public testing::WithParamInterface<bool> {};

TEST_P(AssistantSpeedTest, ReachesOnlyAssistantsHiredAfterIt) {
  ASSERT_TRUE(Loaded());
  const bool boughtFirst = GetParam();
  const float sceneSpeed = npc->speed;
  ASSERT_NE(sceneSpeed, 3.0f);
  Frames(1);
  if (boughtFirst) ButtonOf("AssistantSpeed").Click();
  ButtonOf("HireAssistant").Click();
  Frames(1);  // a hired assistant starts before the next frame, as a second press comes later
  if (!boughtFirst) ButtonOf("AssistantSpeed").Click();
  Frames(1);
  EXPECT_EQ(first->GetComponent<platform::NavAgent>()->speed, boughtFirst ? 3.0f : sceneSpeed);
  ButtonOf("HireSecondAssistant").Click();
  Frames(1);
  EXPECT_EQ(second->GetComponent<platform::NavAgent>()->speed, 3.0f);
  EXPECT_EQ(ui->cashAmount, 700);
}

INSTANTIATE_TEST_SUITE_P(Order, AssistantSpeedTest, testing::Bool(), [](const auto& paramInfo) {
  return paramInfo.param ? "BoughtBeforeHiring" : "BoughtAfterHiring";
});

}  // namespace
