// The manager's desk and the upgrade panel on a small site: the desk's latch opens the panel once
// per visit, the panel grows open and shrinks away with its own eases, and closing it twice still
// leaves it closed.
#include <gtest/gtest.h>

#include <string>

#include "game/staff/can_trigger.h"
#include "platform/tweens/tween_pool.h"
#include "platform/ui/ui_element.h"
#include "player_scene.h"

namespace {

using game_testing::PlayerScene;
using platform::GameObject;
using platform::Vec3;

constexpr Vec3 kDesk{4.0f, 0.0f, 0.0f};
constexpr Vec3 kAwayFromDesk{-4.0f, 0.0f, 0.0f};

class ManagerDeskTest : public PlayerScene {
 protected:
  void LoadDesk(bool latch) {
    Load({}, [&](platform::Scene& s) {
      GameObject& zone = s.CreateObject("Desk");
      zone.tag = "Manager";
      zone.transform().SetPosition(kDesk + Vec3(0.0f, 1.0f, 0.0f));
      auto& volume = zone.AddComponent<platform::BoxCollider>();
      volume.SetSize({2.0f, 2.0f, 2.0f});
      volume.SetIsTrigger(true);
      desk = &zone.AddComponent<game::CanTrigger>();
      desk->canTrigger = latch;

      panel = &s.CreateObject("UpgradePanel");
      panel->AddComponent<platform::UiElement>();
      panel->transform().SetLocalScale(Vec3(0.0f));
      panel->SetActive(false);
      ui->upgradePanel = panel;
    });
  }

  // The worker stands at `spot` from the next physics step on.
  void StandAt(const Vec3& spot) {
    player->transform().SetPosition(spot);
    rb->velocity = Vec3(0.0f);
    Step();
  }
  float PanelScale() const { return panel->transform().localScale().x; }
  bool PanelOpen() const { return panel->activeSelf(); }

  game::CanTrigger* desk = nullptr;
  GameObject* panel = nullptr;
};

// A scene may leave the latch clear: the first visit then opens nothing, and only leaving arms it.
class ManagerDeskLatchTest : public ManagerDeskTest, public testing::WithParamInterface<bool> {};

TEST_P(ManagerDeskLatchTest, OneOpeningPerVisit) {
  const bool armed = GetParam();
  LoadDesk(armed);
  StandAt(kDesk);
  EXPECT_EQ(PanelOpen(), armed);
  EXPECT_FALSE(desk->canTrigger);

  // Staying at the desk, or closing the panel there, does not open it again.
  Seconds(1.0);
  ui->CloseUpgradePanel();
  Seconds(1.0);
  EXPECT_FALSE(PanelOpen());
  EXPECT_FALSE(desk->canTrigger);

  StandAt(kAwayFromDesk);
  EXPECT_TRUE(desk->canTrigger);
  EXPECT_FALSE(PanelOpen());

  StandAt(kDesk);
  EXPECT_TRUE(PanelOpen());
  EXPECT_FALSE(desk->canTrigger);
  EXPECT_FALSE(player->isColliding()) << "the desk is no work zone";
  EXPECT_EQ(ui->cashAmount, 1000) << "opening is free";
}

INSTANTIATE_TEST_SUITE_P(Latch, ManagerDeskLatchTest, testing::Bool(), [](const auto& paramInfo) {
  return paramInfo.param ? "ArmedAtStart" : "ClearAtStart";
});

TEST_F(ManagerDeskTest, ThePanelGrowsOpenAndShrinksAwayWithAnAnticipation) {
  LoadDesk(true);
  StandAt(kDesk);
  ASSERT_TRUE(PanelOpen());
  Frames(9);  // half of the opening
  EXPECT_GT(PanelScale(), 0.05f);
  EXPECT_LT(PanelScale(), 0.95f);
  Frames(12);
  EXPECT_EQ(panel->transform().localScale(), Vec3(1.0f));

  ui->CloseUpgradePanel();
  Frames(3);
  EXPECT_GT(PanelScale(), 1.0f) << "a closing panel swells a little before it shrinks";
  EXPECT_TRUE(PanelOpen());
  Frames(12);
  EXPECT_TRUE(PanelOpen()) << "still shrinking";
  Frames(4);
  EXPECT_FALSE(PanelOpen());
  EXPECT_EQ(panel->transform().localScale(), Vec3(0.0f));
}

TEST_F(ManagerDeskTest, ClosingTwiceInQuickSuccessionLeavesThePanelClosed) {
  LoadDesk(true);
  StandAt(kDesk);
  Seconds(0.5);
  ui->CloseUpgradePanel();
  Frames(6);
  ui->CloseUpgradePanel();
  Seconds(1.0);
  EXPECT_FALSE(PanelOpen());
  EXPECT_EQ(panel->transform().localScale(), Vec3(0.0f));

  // The next visit grows it from nothing again.
  StandAt(kAwayFromDesk);
  StandAt(kDesk);
  ASSERT_TRUE(PanelOpen());
  EXPECT_LT(PanelScale(), 0.2f);
  Seconds(0.5);
  EXPECT_EQ(panel->transform().localScale(), Vec3(1.0f));
}

// Close with X, step off and quickly back on: the opening is the last request, so it stands. Each
// reopening moment falls inside the 0.3 s close, the last one a frame before the close would end.
class ReopenWhileClosingTest : public ManagerDeskTest, public testing::WithParamInterface<int> {};

TEST_P(ReopenWhileClosingTest, TheOpeningCancelsThePendingClose) {
  LoadDesk(true);
  StandAt(kDesk);
  Seconds(0.5);
  ui->CloseUpgradePanel();
  StandAt(kAwayFromDesk);
  Frames(GetParam() - 1);
  StandAt(kDesk);
  EXPECT_FALSE(desk->canTrigger) << "the visit spent the latch";
  Seconds(1.0);
  EXPECT_TRUE(PanelOpen());
  EXPECT_EQ(panel->transform().localScale(), Vec3(1.0f));

  // And it still closes for good afterwards.
  ui->CloseUpgradePanel();
  Seconds(1.0);
  EXPECT_FALSE(PanelOpen());
  EXPECT_EQ(panel->transform().localScale(), Vec3(0.0f));
}

INSTANTIATE_TEST_SUITE_P(FramesIntoTheClose, ReopenWhileClosingTest, testing::Values(2, 9, 17),
                         [](const auto& paramInfo) { return "Frame" + std::to_string(paramInfo.param); });

}  // namespace
