// How each manager class takes its static instance at creation.
#include <gtest/gtest.h>

#include "game/ads/ads.h"
#include "game/ads/timer_ad.h"
#include "game/core/camera_manager.h"
#include "game/core/game_manager.h"
#include "game/core/npc_manager.h"
#include "game/core/ui_manager.h"
#include "game/core/unlock_manager.h"
#include "game/fuel/can_refiner.h"
#include "support/host_fixture.h"

namespace {

using platform::GameObject;

class ManagerRegistrationTest : public testing_support::HostFixture {
 protected:
  // Two objects with the same manager class, created in this order at scene load.
  template <class T>
  std::pair<T*, T*> LoadTwo() {
    // The scene is filled before it is loaded, so both managers go through the same load and
    // compete for one static instance.
    auto next = host().NewScene();
    T& first = next->CreateObject("First").AddComponent<T>();
    T& second = next->CreateObject("Second").AddComponent<T>();
    host().LoadScene(std::move(next));
    // A manager that finds the instance taken may remove its own object, and after this frame the
    // removal shows in the scene. The returned `second` may then point at a removed component, so
    // look the object up by name before using the pointer.
    Frames(1);
    return {&first, &second};
  }
};

template <class T>
class OverwriteManagerTest : public ManagerRegistrationTest {};

using OverwriteManagers = testing::Types<game::UiManager, game::GameManager, game::UnlockManager,
                                         game::CameraManager, game::NPC_Manager, game::CanRefiner>;
TYPED_TEST_SUITE(OverwriteManagerTest, OverwriteManagers);

TYPED_TEST(OverwriteManagerTest, TheOneCreatedLastWins) {
  // The instance is static and outlives a single test, so this also catches a manager left behind
  // by an earlier one.
  EXPECT_FALSE(TypeParam::instance) << "a fresh scene starts with no manager";
  auto [first, second] = this->template LoadTwo<TypeParam>();
  EXPECT_EQ(TypeParam::instance.Get(), second);
  EXPECT_NE(first, nullptr);
}

TEST_F(ManagerRegistrationTest, ASecondTimerAdStaysUnregisteredAndKeepsItsObject) {
  auto [first, second] = LoadTwo<game::TimerAd>();
  EXPECT_EQ(game::TimerAd::instance.Get(), first);
  // The loser keeps both its object and its enabled state; it merely fails to become the instance.
  EXPECT_NE(scene().Find("Second"), nullptr);
  EXPECT_TRUE(second->isActiveAndEnabled());
}

TEST_F(ManagerRegistrationTest, ASecondAdsFacadeRemovesItsOwnObjectAndTheFirstSurvivesASceneChange) {
  auto [first, second] = LoadTwo<game::_Ads>();
  EXPECT_EQ(game::_Ads::instance.Get(), first);
  EXPECT_EQ(scene().Find("Second"), nullptr);
  EXPECT_NE(scene().Find("First"), nullptr);

  // The new scene is empty, so finding "First" in it below means that the object was carried over.
  host().LoadScene(host().NewScene());
  Frames(1);
  EXPECT_EQ(game::_Ads::instance.Get(), first) << "the facade lives on in the next scene";
  EXPECT_NE(scene().Find("First"), nullptr);
}

TEST_F(ManagerRegistrationTest, AnInstanceGoesAbsentWithItsScene) {
  LoadTwo<game::GameManager>();
  ASSERT_TRUE(game::GameManager::instance);
  host().LoadScene(host().NewScene());
  // No frame runs after the load: the handle must already read as absent when LoadScene returns.
  EXPECT_FALSE(game::GameManager::instance);
}

TEST_F(ManagerRegistrationTest, AManagerActivatedLaterRegistersInsideTheActivatingCall) {
  GameObject& late = scene().CreateObject("Late");
  late.SetActive(false);
  auto& manager = late.AddComponent<game::CameraManager>();
  Frames(1);
  // Adding the component to an inactive object does not register it, even after a frame.
  EXPECT_NE(game::CameraManager::instance.Get(), &manager);
  late.SetActive(true);
  // There is deliberately no frame between activation and this check.
  EXPECT_EQ(game::CameraManager::instance.Get(), &manager);
}

}  // namespace
