// Walking into and out of zones: which tags set the worker's `colliding`, and which leaves clear
// it and re-arm `pickOnce`.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "player_scene.h"

namespace {

using game_testing::PlayerScene;
using platform::GameObject;
using platform::Vec3;

// A trigger volume tagged `tag`, centred at (x, 1, z).
GameObject& Zone(platform::Scene& scene, std::string name, std::string tag, float x, float z, float size) {
  GameObject& zone = scene.CreateObject(std::move(name));
  zone.tag = std::move(tag);
  zone.transform().SetPosition({x, 1.0f, z});
  auto& volume = zone.AddComponent<platform::BoxCollider>();
  volume.SetSize({size, 2.0f, size});
  volume.SetIsTrigger(true);
  return zone;
}

struct Row {
  const char* tag;
  bool setsColliding;
  // A bare work zone lacks the station its routine works on, a bare buy zone its terms, a bare
  // drill site its drill id, a bare manager zone its latch: the routine's first pass, the entry or
  // the leave fails, contained and logged, and the flags are still the dispatch's.
  bool needsStation = false;
};

class ZoneDispatchTest : public PlayerScene, public testing::WithParamInterface<Row> {};

// The zone sits where the worker stands; walking right for a second takes it out again.
TEST_P(ZoneDispatchTest, EnteringAndLeavingSetTheFlags) {
  Load({}, [](platform::Scene& s) { Zone(s, "Zone", GetParam().tag, 0.0f, 0.0f, 1.0f); });
  EXPECT_EQ(player->isColliding(), GetParam().setsColliding);
  EXPECT_TRUE(player->isPickOnce());
  Seconds(1.0, Stick({1.0f, 0.0f}));
  EXPECT_FALSE(player->isColliding());
  EXPECT_TRUE(player->isPickOnce());
  EXPECT_EQ(ui->cashAmount, 1000) << "no zone of these takes or gives money yet";
  if (GetParam().needsStation) {
    EXPECT_THAT(log().lines(),
                testing::AllOf(testing::Not(testing::IsEmpty()),
                               testing::Each(testing::HasSubstr("PlayerController on Player in "))));
  } else {
    EXPECT_THAT(log().lines(), testing::IsEmpty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tags, ZoneDispatchTest,
    testing::Values(Row{"BuyPumpMachine", true, true}, Row{"BuyRefiner", true, true},
                    Row{"BuyPetrolStation", true, true}, Row{"PickNormalCans", true, true},
                    Row{"PickCansRefiner", true, true}, Row{"Refiner", true}, Row{"PetrolStation", true},
                    Row{"Trashcan", false}, Row{"Manager", false, true}, Row{"DrillArea", false, true},
                    Row{"Car", false}, Row{"Stop", false}, Row{"UnFill", false}, Row{"", false}),
    [](const auto& paramInfo) { return paramInfo.param.tag[0] ? paramInfo.param.tag : "Untagged"; });

TEST_F(PlayerScene, LeavingTheTrashcanInsideAWorkZoneKeepsCollidingSet) {
  Load({}, [](platform::Scene& s) {
    Zone(s, "Refiner", "Refiner", 0.0f, 0.0f, 6.0f);
    Zone(s, "Trash", "Trashcan", 1.0f, 0.0f, 0.5f);
  });
  ASSERT_TRUE(player->isColliding());
  Seconds(0.5, Stick({1.0f, 0.0f}));  // through the trash can, still in the refiner's zone
  EXPECT_TRUE(player->isColliding());
  Seconds(1.0, Stick({1.0f, 0.0f}));
  EXPECT_FALSE(player->isColliding());
}

// One flag serves every zone: leaving one of two overlapping work zones clears it for both.
TEST_F(PlayerScene, LeavingAnyWorkZoneClearsCollidingEvenInsideAnother) {
  Load({}, [](platform::Scene& s) {
    Zone(s, "Pump", "PickNormalCans", 0.0f, 0.0f, 1.0f);
    Zone(s, "Station", "PetrolStation", 0.0f, 0.0f, 6.0f);
  });
  ASSERT_TRUE(player->isColliding());
  Seconds(0.5, Stick({1.0f, 0.0f}));
  EXPECT_FALSE(player->isColliding());
}

// A collider bears one tag, so one enter takes one action: a bundle lowers the marker once and
// pays once.
TEST_F(PlayerScene, OneBundleIsOneAction) {
  Load();
  for (int i = 0; i < 3; ++i) game->RaiseCashPos();  // high enough that the floor stays out of the way
  PlaceBundle();
  const float marker = game->cashPos->position().y;
  Seconds(1.0, Stick({0.0f, 1.0f}));
  EXPECT_EQ(ui->cashAmount, 1010);
  EXPECT_NEAR(game->cashPos->position().y, marker - 0.33f, 1e-5f);
  EXPECT_FALSE(player->isColliding());
}

}  // namespace
