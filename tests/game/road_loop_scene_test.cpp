// The customers on the built-in site: each petrol pump has its own road loop. Without fuel the
// cars of each loop queue at its pump; once both pumps hold fuel, both serve car after car and
// the cars pay onto the cash pile, round after round, without ever jamming.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "default_site_fixture.h"
#include "game/core/tags.h"
#include "game/customers/ai_controller.h"
#include "game/fuel/petrol_pump_manager.h"
#include "platform/navigation/path_follower.h"
#include "platform/physics/physics.h"
#include "platform/scene/scene.h"

namespace {

struct Loop {
  std::string name;
  game::PetrolPumpManager* pump = nullptr;
  std::vector<game::AI_Controller*> cars;
  int delivered = 0;

  int Used() const { return delivered - pump->currentIndex; }
};

class RoadLoopSceneTest : public testing_support::DefaultSiteFixture {
 protected:
  RoadLoopSceneTest() {
    if (!LoadDefaultSite()) return;
    for (const char* suffix : {"", "2"}) {
      Loop& loop = loops.emplace_back();
      loop.name = std::string("Site/RoadLoop") + suffix;
      loop.pump = scene()
                      .Find(std::string("Site/PetrolPump") + (*suffix ? suffix : "1"))
                      ->GetComponent<game::PetrolPumpManager>();
      for (int i = 1; platform::GameObject* car = scene().Find(loop.name + "/Car" + std::to_string(i)); ++i)
        loop.cars.push_back(car->GetComponent<game::AI_Controller>());
    }
    canTemplate = scene().FindTemplate("RefinedCan");
  }

  // A delivery as a carrier makes one, when the pump has room; the can lands on the next frame.
  void Deliver(Loop& loop) {
    platform::GameObject& can = scene().Instantiate(*canTemplate, loop.pump->FinalPos->position());
    if (loop.pump->BeginPlacingCan(&can, 0.0f))
      ++loop.delivered;
    else
      scene().Destroy(can);
  }
  struct Run {
    bool overlapped = false;  // two cars' bodies crossed
    bool crossed = false;     // a car's ray met a car of the other loop
  };
  // Plays `seconds`, with a carrier at each pump that brings a can every `every` frames while the
  // pump has room (none when 0).
  Run Play(double seconds, int every) {
    Run run;
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
      if (every > 0 && frame % every == 0)
        for (Loop& loop : loops)
          if (loop.pump->currentIndex < game::PetrolPumpManager::kMostCans) Deliver(loop);
      Frames(1);
      run.overlapped = AnyTwoOverlap() || run.overlapped;
      run.crossed = AnyRayMeetsTheOtherLoop() || run.crossed;
    }
    return run;
  }
  // The ray each car casts this frame, as it casts it.
  bool AnyRayMeetsTheOtherLoop() {
    for (const Loop& loop : loops) {
      for (const auto* car : loop.cars) {
        const auto hit =
            scene().physics().RayCast(car->transform().position() + game::AI_Controller::kRayOffset,
                                      car->transform().right(), game::AI_Controller::kRayLength);
        if (!hit || hit->collider->gameObject().tag != game::tags::kCar) continue;
        const platform::GameObject* met = &hit->collider->gameObject();
        if (std::find_if(loop.cars.begin(), loop.cars.end(), [&](const game::AI_Controller* own) {
              return &own->gameObject() == met;
            }) == loop.cars.end())
          return true;
      }
    }
    return false;
  }

  int Bundles() {
    int count = 0;
    for (platform::GameObject* root : scene().Roots())
      if (root->tag == game::tags::kCash && !root->isMarkedForDestroy()) ++count;
    return count;
  }
  std::vector<const game::AI_Controller*> AllCars() const {
    std::vector<const game::AI_Controller*> all;
    for (const Loop& loop : loops) all.insert(all.end(), loop.cars.begin(), loop.cars.end());
    return all;
  }
  // Whether two cars' bodies overlap: their footprints, 3.6 along each car's +X side and 1.7
  // across, cross.
  bool AnyTwoOverlap() const {
    const auto cars = AllCars();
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
  static float Speed(const game::AI_Controller& car) {
    return car.gameObject().GetComponent<platform::PathFollower>()->speed;
  }
  bool AnyFailureLogged() const {
    for (const auto& line : echoed)
      if (line.find("error") != std::string::npos || line.find("missing") != std::string::npos) return true;
    return false;
  }

  std::vector<Loop> loops;
  platform::GameObject* canTemplate = nullptr;
};

TEST_F(RoadLoopSceneTest, WithoutFuelTheCarsOfEachLoopQueueAtItsPump) {
  ASSERT_EQ(loops.size(), 2u);
  const Run run = Play(40.0, 0);
  EXPECT_FALSE(run.overlapped) << "no car drives into the one ahead, on the straights or round the bends";
  EXPECT_FALSE(run.crossed) << "each loop's cars queue behind their own";
  for (const Loop& loop : loops) {
    ASSERT_GE(loop.cars.size(), 3u) << loop.name;
    int waiting = 0;
    int queued = 0;
    for (const auto* car : loop.cars) {
      if (car->isStopped())
        ++waiting;
      else if (Speed(*car) == 0.0f)
        ++queued;
    }
    EXPECT_EQ(waiting, 1) << loop.name << ": one car at the pump";
    EXPECT_EQ(queued, static_cast<int>(loop.cars.size()) - 1) << loop.name << ": the others behind it";
    EXPECT_TRUE(loop.pump->triggers[0]->enabled()) << loop.name;
  }
  EXPECT_EQ(Bundles(), 0) << "no car paid";
  EXPECT_FALSE(AnyFailureLogged());
}

// Both pumps full at the start: within half a minute each has served cars, one can a bundle.
TEST_F(RoadLoopSceneTest, BothStockedPumpsServeTheirCarsWithinHalfAMinute) {
  const int startBundles = Bundles();
  for (Loop& loop : loops)
    for (int i = 0; i < game::PetrolPumpManager::kMostCans; ++i) Deliver(loop);
  ASSERT_EQ(loops[0].delivered + loops[1].delivered, 2 * game::PetrolPumpManager::kMostCans);
  const Run run = Play(30.0, 0);
  EXPECT_FALSE(run.overlapped);
  EXPECT_FALSE(run.crossed);
  for (const Loop& loop : loops) EXPECT_GE(loop.Used(), 4) << loop.name;
  EXPECT_EQ(Bundles() - startBundles, loops[0].Used() + loops[1].Used()) << "one bundle per can used";
  EXPECT_FALSE(AnyFailureLogged());
}

// A carrier at each pump keeps it stocked: both loops go on serving for minutes, as the queue at
// neither pump drains for good.
TEST_F(RoadLoopSceneTest, TwoStockedPumpsServeCarAfterCarRoundTheirLoops) {
  const int startBundles = Bundles();
  // A can every two seconds at each pump while it has room.
  const Run run = Play(180.0, 120);
  EXPECT_FALSE(run.overlapped);
  EXPECT_FALSE(run.crossed) << "no car ever waits for one of the other loop";
  for (const Loop& loop : loops)
    EXPECT_GE(loop.Used(), 30) << loop.name << ": a car every six seconds at the least";
  EXPECT_EQ(Bundles() - startBundles, loops[0].Used() + loops[1].Used()) << "one can used per bundle";
  EXPECT_FALSE(AnyFailureLogged());
  for (const auto* car : AllCars()) EXPECT_GT(car->transform().position().y, 0.4f);
}

}  // namespace
