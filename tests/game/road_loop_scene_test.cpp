// The customers on the built-in site: four cars round the road loop queue at the nearer petrol
// pump, and once it holds fuel they fill up one by one and pay onto the cash pile, round after
// round, without ever jamming.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "default_site_fixture.h"
#include "embedded/oil_site.h"
#include "game/core/game_manager.h"
#include "game/core/tags.h"
#include "game/customers/ai_controller.h"
#include "game/fuel/petrol_pump_manager.h"
#include "game/game_components.h"
#include "platform/scene_file.h"
#include "platform/settings.h"

namespace {

class RoadLoopSceneTest : public testing_support::DefaultSiteFixture {
 protected:
  RoadLoopSceneTest() {
    if (!LoadDefaultSite()) return;
    for (int i = 1; i <= 5; ++i)
      cars.push_back(
          scene().Find("Site/RoadLoop/Car" + std::to_string(i))->GetComponent<game::AI_Controller>());
    nearer = scene().Find("Site/PetrolPump1")->GetComponent<game::PetrolPumpManager>();
    canTemplate = scene().FindTemplate("RefinedCan");
  }

  // A delivery as a carrier makes one, when the pump has room; the can lands on the next frame.
  void Deliver(game::PetrolPumpManager& pump) {
    platform::GameObject& can = scene().Instantiate(*canTemplate, pump.FinalPos->position());
    if (!pump.BeginPlacingCan(&can, 0.0f)) scene().Destroy(can);
  }
  int Bundles() {
    int count = 0;
    for (platform::GameObject* root : scene().Roots())
      if (root->tag == game::tags::kCash && !root->isMarkedForDestroy()) ++count;
    return count;
  }
  // Whether two cars' bodies overlap: their footprints, 3.6 along each car's +X side and 1.7
  // across, cross.
  bool AnyTwoOverlap() const {
    for (std::size_t a = 0; a < cars.size(); ++a)
      for (std::size_t b = a + 1; b < cars.size(); ++b)
        if (Overlap(cars[a]->transform(), cars[b]->transform())) return true;
    return false;
  }
  static bool Overlap(const platform::Transform& a, const platform::Transform& b) {
    const auto flat = [](platform::Vec3 v) { return glm::normalize(platform::Vec2(v.x, v.z)); };
    const platform::Vec2 axes[] = {flat(a.right()), flat(a.forward()), flat(b.right()), flat(b.forward())};
    const platform::Vec2 centreA(a.position().x, a.position().z);
    const platform::Vec2 centreB(b.position().x, b.position().z);
    const auto reach = [&](const platform::Transform& t, platform::Vec2 axis) {
      return 1.8f * std::abs(glm::dot(flat(t.right()), axis)) +
             0.85f * std::abs(glm::dot(flat(t.forward()), axis));
    };
    for (const platform::Vec2& axis : axes)
      if (std::abs(glm::dot(centreB - centreA, axis)) > reach(a, axis) + reach(b, axis)) return false;
    return true;
  }
  bool AnyFailureLogged() const {
    for (const auto& line : echoed)
      if (line.find("error") != std::string::npos || line.find("missing") != std::string::npos) return true;
    return false;
  }

  std::vector<game::AI_Controller*> cars;
  game::PetrolPumpManager* nearer = nullptr;
  platform::GameObject* canTemplate = nullptr;
};

TEST_F(RoadLoopSceneTest, WithoutFuelTheCarsQueueAtTheNearerPump) {
  ASSERT_EQ(cars.size(), 5u);
  bool overlapped = false;
  for (int frame = 0; frame < 60 * 40; ++frame) {
    Frames(1);
    overlapped = AnyTwoOverlap() || overlapped;
  }
  int waiting = 0;
  int queued = 0;
  for (const auto* car : cars) {
    if (car->isStopped())
      ++waiting;
    else if (car->gameObject().GetComponent<platform::PathFollower>()->speed == 0.0f)
      ++queued;
  }
  EXPECT_EQ(waiting, 1) << "one car at the pump";
  EXPECT_EQ(queued, 4) << "the others behind it";
  EXPECT_FALSE(overlapped) << "no car drives into the one ahead, on the straights or round the bends";
  EXPECT_TRUE(nearer->triggers[0]->enabled());
  EXPECT_EQ(Bundles(), 0) << "no car paid";
  EXPECT_FALSE(AnyFailureLogged());
}

TEST_F(RoadLoopSceneTest, AStockedPumpServesCarAfterCarRoundTheLoop) {
  ASSERT_EQ(cars.size(), 5u);
  const int startBundles = Bundles();
  bool overlapped = false;
  int delivered = 0;
  // A carrier that keeps the pump stocked: a can every two seconds while it has room.
  for (int frame = 0; frame < 60 * 240; ++frame) {
    if (frame % 120 == 0 && nearer->currentIndex < game::PetrolPumpManager::kMostCans) {
      Deliver(*nearer);
      ++delivered;
    }
    Frames(1);
    overlapped = AnyTwoOverlap() || overlapped;
  }
  const int paid = Bundles() - startBundles;
  EXPECT_GE(paid, 12) << "a car every twenty seconds at the least";
  EXPECT_EQ(paid, delivered - nearer->currentIndex) << "one can used per bundle";
  EXPECT_FALSE(overlapped);
  EXPECT_FALSE(AnyFailureLogged());
  for (const auto* car : cars) EXPECT_GT(car->transform().position().y, 0.4f);
}

}  // namespace
