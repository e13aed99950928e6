// A long run of the whole loop with the worker and two more carriers on different rhythms and a
// car that uses a can every two seconds: no can vanishes or is doubled, the refiner makes one
// refined can for each normal can thrown, and the counts stay in range at every frame.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "carry_scene.h"

namespace {

using game_testing::CarryScene;
using game_testing::HandCarrier;
using platform::GameObject;
using platform::Vec3;

class CarryConservationTest : public CarryScene {
 protected:
  void CheckFrame(const std::vector<game::Carrier*>& carriers) {
    for (const game::Carrier* carrier : carriers) {
      ASSERT_GE(carrier->currentCarrying, 0);
      ASSERT_LE(carrier->currentCarrying, carrier->carryLimit);
      ASSERT_LE(carrier->currentCarrying,
                static_cast<int>(carrier->stackedNormalCans.size() + carrier->stackedRefinedCans.size()));
    }
    ASSERT_LE(petrol->currentIndex, 9);
    ASSERT_GE(petrol->currentIndex, 0);
    ASSERT_GE(refiner->currentRefined, 0);
    ASSERT_LE(refiner->currentRefined, static_cast<int>(refiner->posRefRefined.size()));
    ASSERT_GE(pump->currentNormal, 0);
  }

  // Every listed can is in exactly one list.
  void CheckLists(const std::vector<game::Carrier*>& carriers) {
    std::multiset<const GameObject*> listed;
    auto add = [&](const std::vector<platform::Ref<GameObject>>& list) {
      for (const auto& can : list) {
        ASSERT_TRUE(can) << "a listed can is gone";
        listed.insert(can.Get());
      }
    };
    add(pump->normalCans);
    add(refiner->refinedCans);
    add(petrol->cans);
    for (const game::Carrier* carrier : carriers) {
      add(carrier->stackedNormalCans);
      add(carrier->stackedRefinedCans);
    }
    for (const GameObject* can : listed) ASSERT_EQ(listed.count(can), 1u) << can->name;
  }

  game_testing::CansSeen made;
  int usedByCars = 0;
};

TEST_F(CarryConservationTest, ALongRunOfTheLoopKeepsEveryCan) {
  std::vector<HandCarrier*> hands;
  LoadSite({.refinedSlots = 4}, [&](platform::Scene& s) {
    hands.push_back(&AddCarrier(s, "First", 4));
    hands.push_back(&AddCarrier(s, "Second", 6));
  });
  std::vector<game::Carrier*> carriers{player, hands[0], hands[1]};

  // Each carrier's round: where it goes, and how many frames it stays there.
  struct Stop {
    Vec3 spot;
    platform::Routine (game::Carrier::*routine)(platform::Ref<GameObject>);
    GameObject* zone;
  };
  const std::vector<Stop> round{{kPumpSpot, &game::Carrier::PickNormal, &pump->gameObject()},
                                {kIntakeSpot, &game::Carrier::ThrowCans, &refiner->gameObject()},
                                {kPickUpSpot, &game::Carrier::PickRefined, &refiner->gameObject()},
                                {kPetrolSpot, &game::Carrier::PlaceCans, &petrol->gameObject()}};
  const std::vector<int> stay{47, 113, 71};  // frames per stop, one rhythm per carrier
  std::vector<std::size_t> at{0, 1, 2};
  std::vector<int> left{0, 30, 60};

  constexpr int kFrames = 60 * 150;
  for (int frame = 0; frame < kFrames; ++frame) {
    for (std::size_t c = 0; c < carriers.size(); ++c) {
      if (left[c]-- > 0) continue;
      const Stop& next = round[at[c]];
      if (c == 0) {
        MoveTo(next.spot);
      } else {
        hands[c - 1]->Leave();
        hands[c - 1]->Arrive(next.routine, *next.zone);
      }
      at[c] = (at[c] + 1) % round.size();
      left[c] = stay[c];
    }
    if (frame % 120 == 0 && petrol->currentIndex > 0 && !petrol->cans.empty()) {
      CarTakesACan();
      ++usedByCars;
    }
    Frames(1);
    // Every can lives longer than this between two looks: a pump's can is listed only once landed.
    if (frame % 10 == 0) made.Look(scene());
    CheckFrame(carriers);
    if (HasFatalFailure()) return;
  }
  // Everyone walks off; the sweeps under way finish.
  MoveTo(Vec3(0.0f));
  for (HandCarrier* hand : hands) hand->Leave();
  for (int frame = 0; frame < 60 * 8; ++frame) {
    Frames(1);
    made.Look(scene());
    CheckFrame(carriers);
    if (HasFatalFailure()) return;
  }
  CheckLists(carriers);

  int carriedNormals = 0;
  int carriedRefined = 0;
  for (const game::Carrier* carrier : carriers) {
    EXPECT_EQ(carrier->cansInFlight(), 0u) << "nothing stuck half unloaded";
    EXPECT_EQ(carrier->currentCarrying,
              static_cast<int>(carrier->stackedNormalCans.size() + carrier->stackedRefinedCans.size()));
    carriedNormals += static_cast<int>(carrier->stackedNormalCans.size());
    carriedRefined += static_cast<int>(carrier->stackedRefinedCans.size());
  }
  const int normalsLeft = Live("NormalCan");
  const int thrown = static_cast<int>(made.normals.size()) - normalsLeft;
  const int placed = static_cast<int>(petrol->cans.size()) + usedByCars;
  EXPECT_GT(thrown, 20) << "the loop ran";
  EXPECT_GT(usedByCars, 10);
  EXPECT_EQ(normalsLeft, carriedNormals + static_cast<int>(pump->normalCans.size()))
      << "every normal can left is carried or on the pump";
  EXPECT_EQ(pump->currentNormal, static_cast<int>(pump->normalCans.size()));
  EXPECT_EQ(static_cast<int>(made.refined.size()), thrown) << "one refined can per normal can thrown";
  EXPECT_EQ(Live("RefinedCan"), static_cast<int>(refiner->refinedCans.size()) + carriedRefined +
                                    static_cast<int>(petrol->cans.size()))
      << "every refined can left is at the refiner, carried or on the pump";
  EXPECT_EQ(static_cast<int>(made.refined.size()), Live("RefinedCan") + usedByCars) << "none vanished";
  EXPECT_EQ(Count(game::Carrier::kPlacedLine), placed) << "each placed can was placed once";
  EXPECT_EQ(petrol->currentIndex, static_cast<int>(petrol->cans.size()));
}

}  // namespace
