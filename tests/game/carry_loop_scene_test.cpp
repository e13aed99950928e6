// The carry loop on the built-in site, played with the joystick: the worker fills up at an oil
// pump, throws its cans into the refiner, picks the refined cans up at the output and delivers
// them to the nearer petrol pump, and every station's count, the log and the pump gauge follow.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "default_site_fixture.h"
#include "embedded/oil_site.h"
#include "game/ads/timer_ad.h"
#include "game/core/tags.h"
#include "game/fuel/oil_generator.h"
#include "game/fuel/petrol_pump_manager.h"
#include "game/fuel/refined_can_generator.h"
#include "game/game_components.h"
#include "game/player/player_controller.h"
#include "platform/scene_file/scene_file.h"
#include "platform/services/settings.h"

namespace {

using platform::Vec2;
using platform::Vec3;

class CarryLoopSceneTest : public testing_support::DefaultSiteFixture {
 protected:
  CarryLoopSceneTest() {
    if (!LoadDefaultSite()) return;
    player = scene().Find("Player")->GetComponent<game::PlayerController>();
    pump = scene().Find("Site/OilPump1")->GetComponent<game::OilGenerator>();
    refiner = scene().Find("Site/Refiner")->GetComponent<game::RefinedCanGenerator>();
    petrol = scene().Find("Site/PetrolPump2")->GetComponent<game::PetrolPumpManager>();
  }

  Vec2 Ground() const {
    const Vec3 at = player->transform().position();
    return {at.x, at.z};
  }
  // Steers the joystick straight at each point in turn, as a player would; false if stuck.
  bool WalkThrough(const std::vector<Vec2>& points) {
    for (const Vec2& point : points) {
      int frames = 0;
      while (glm::distance(Ground(), point) > 0.15f) {
        if (++frames > 60 * 10) return false;
        platform::InputFrame frame;
        frame.stick = glm::normalize(point - Ground());
        Frames(1, frame);
      }
    }
    return true;
  }

  // Bundles that cars have paid: each lies loose on the pile, unlike the three the site starts
  // with under the pile's object.
  int PaidBundles() {
    int count = 0;
    for (platform::GameObject* root : scene().Roots())
      if (root->tag == game::tags::kCash && !root->isMarkedForDestroy()) ++count;
    return count;
  }

  game::PlayerController* player = nullptr;
  game::OilGenerator* pump = nullptr;
  game::RefinedCanGenerator* refiner = nullptr;
  game::PetrolPumpManager* petrol = nullptr;
};

TEST_F(CarryLoopSceneTest, PumpRefinerOutputPetrolPump) {
  ASSERT_TRUE(player && pump && refiner && petrol);
  const float stackStart = player->stackPos->localPosition().y;

  Seconds(5.0);
  ASSERT_EQ(pump->normalCans.size(), 5u) << "the pump filled to the worker's carry limit";
  EXPECT_EQ(pump->currentText->text, "5");
  EXPECT_EQ(pump->totalText->text, "/5");

  // West to the first oil pump.
  ASSERT_TRUE(WalkThrough({{-8.5f, 0.0f}}));
  Seconds(1.0);
  EXPECT_EQ(player->currentCarrying, 5);
  EXPECT_EQ(player->stackedNormalCans.size(), 5u);
  EXPECT_EQ(player->currentText->text, "5");
  EXPECT_TRUE(player->textPanel->activeSelf());
  EXPECT_NEAR(player->stackPos->localPosition().y, stackStart + 5 * 0.817f, 1e-4f);
  EXPECT_EQ(pump->currentText->text, std::to_string(pump->currentNormal)) << "refilling behind the worker";
  EXPECT_GE(pump->currentNormal, 1);

  // North-east to the refiner's intake on its west side.
  ASSERT_TRUE(WalkThrough({{-5.0f, 0.0f}, {-5.0f, 10.5f}}));
  Seconds(3.0);
  EXPECT_EQ(player->currentCarrying, 0);
  EXPECT_TRUE(player->stackedNormalCans.empty());
  EXPECT_EQ(player->currentText->text, "0");
  EXPECT_FALSE(player->textPanel->activeSelf());
  EXPECT_NEAR(player->stackPos->localPosition().y, stackStart, 1e-4f);
  EXPECT_EQ(refiner->refinedCans.size(), 5u) << "one refined can per can thrown";

  // Round the refiner's south side to its output on the east.
  ASSERT_TRUE(WalkThrough({{-5.0f, 8.3f}, {3.2f, 8.3f}, {3.2f, 12.6f}}));
  EXPECT_EQ(refiner->currentRefined + static_cast<int>(player->stackedRefinedCans.size()), 5);
  Seconds(1.0);
  EXPECT_EQ(player->stackedRefinedCans.size(), 5u);
  EXPECT_EQ(player->currentCarrying, 5);
  EXPECT_EQ(refiner->currentRefined, 0);
  EXPECT_TRUE(refiner->refinedCans.empty());

  // East past the trash can, then south to the nearer petrol pump. Its own loop's cars start to
  // use the cans as soon as the gauge shows fuel, each paying one bundle.
  ASSERT_TRUE(WalkThrough({{10.1f, 12.6f}, {10.1f, 7.0f}}));
  Seconds(5.0);
  const int used = PaidBundles();
  EXPECT_EQ(petrol->currentIndex + used, 5);
  EXPECT_EQ(petrol->cans.size(), static_cast<std::size_t>(petrol->currentIndex));
  EXPECT_EQ(player->currentCarrying, 0);
  EXPECT_TRUE(player->stackedRefinedCans.empty());
  EXPECT_NEAR(petrol->fill->fillAmount(), 0.1f * static_cast<float>(5 - used), 0.001f);
  for (const auto& can : petrol->cans)
    EXPECT_LT(glm::distance(can->transform().position(), petrol->FinalPos->position()), 1e-3f);
  EXPECT_EQ(log().Count("StackPos Decreased"), 5u);
  EXPECT_THAT(log().lines(),
              testing::Each(testing::AnyOf("StackPos Decreased", std::string(game::TimerAd::kLogLine))))
      << "besides the timed ad's line, nothing else";
  EXPECT_EQ(scene().Find("Site/PetrolPump1")->GetComponent<game::PetrolPumpManager>()->currentIndex, 0);
}

}  // namespace
