// A long run at the refiner: cans are thrown in at odd moments while two carriers take from the
// output whenever they like. No refined can vanishes or doubles, no two cans rest on one slot,
// and the count of cans on slots stays within the slots the whole time.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

#include "fuel_fixture.h"
#include "game/fuel/refined_can_generator.h"

namespace {

using platform::Vec3;

struct Case {
  int slots;
  int seed;
};

class RefinerConservationTest : public testing_support::FuelFixture,
                                public testing::WithParamInterface<Case> {};

TEST_P(RefinerConservationTest, EveryCanMadeIsOnTheStationOrOnExactlyOneCarrier) {
  const Case c = GetParam();
  Template("RefinedCan");
  auto& refiner = built().CreateObject("Refiner").AddComponent<game::RefinedCanGenerator>();
  refiner.refinedCanPrefab = platform::TemplateRef(*built().FindTemplate("RefinedCan"));
  refiner.refinedCanPos = &Point("Outlet", Vec3(0.0f));
  refiner.posRefRefined = Slots("Slot", c.slots, Vec3(-2.0f, 1.13f, 6.0f), Vec3(1.0f, 0.0f, 0.0f));
  platform::Transform* carriers[] = {&Point("CarrierA", Vec3(20.0f, 0.0f, 0.0f)),
                                     &Point("CarrierB", Vec3(-20.0f, 0.0f, 0.0f))};
  LoadBuilt();

  std::mt19937 random(static_cast<unsigned>(c.seed));
  std::uniform_int_distribution<int> roll(0, 99);
  int made = 0;
  for (int frame = 0; frame < 60 * 60; ++frame) {
    if (roll(random) < 6) {
      refiner.LoadRefinedCan();
      ++made;
    }
    for (platform::Transform* carrier : carriers) {
      // A carrier's sweep takes from the end of the list; a slow one may come back to an index
      // that another carrier emptied meanwhile, and then goes on with the next lower one.
      if (roll(random) < 3 && !refiner.refinedCans.empty()) {
        const std::size_t index =
            std::min<std::size_t>(static_cast<std::size_t>(roll(random)) % 4, refiner.refinedCans.size() - 1);
        Take(refiner.refinedCans, refiner.refinedCans.size() - 1 - index, *carrier);
        --refiner.currentRefined;
      }
    }
    Frames(1);
    ASSERT_GE(refiner.currentRefined, 0) << "frame " << frame;
    ASSERT_LE(refiner.currentRefined, c.slots) << "frame " << frame;
  }
  Seconds(2.0);

  const int held = static_cast<int>(carriers[0]->childCount() + carriers[1]->childCount());
  EXPECT_EQ(static_cast<int>(refiner.refinedCans.size()) + held, made);
  EXPECT_EQ(Live("RefinedCan"), static_cast<int>(refiner.refinedCans.size()))
      << "every listed can is in the scene";
  std::set<const platform::GameObject*> distinct;
  for (const auto& can : refiner.refinedCans) distinct.insert(can.Get());
  EXPECT_EQ(distinct.size(), refiner.refinedCans.size()) << "no can listed twice";

  int onSlots = 0;
  for (const auto& slot : refiner.posRefRefined) {
    int here = 0;
    for (const auto& can : refiner.refinedCans)
      if (glm::distance(can->transform().position(), slot->position()) < 1e-3f) ++here;
    EXPECT_LE(here, 1) << "one can a slot";
    onSlots += here;
  }
  EXPECT_EQ(onSlots, refiner.currentRefined);
  EXPECT_EQ(onSlots, std::min<int>(c.slots, static_cast<int>(refiner.refinedCans.size())))
      << "no slot stays empty while a can waits";
  EXPECT_FALSE(AnyFailureLogged()) << Lines();
}

INSTANTIATE_TEST_SUITE_P(SlotsAndRuns, RefinerConservationTest,
                         testing::Values(Case{6, 1}, Case{6, 2}, Case{3, 3}, Case{1, 4}, Case{10, 5}));

}  // namespace
