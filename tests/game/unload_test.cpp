// Unloading: throwing normal cans into the refiner, placing refined cans on a petrol pump (at
// most 9 a pump) and dumping the whole stack into the trash can, with their timings, the stack
// anchor, the counter and the log; and the same with a second routine or carrier at work.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "carry_scene.h"

namespace {

using game_testing::CarryScene;
using game_testing::HandCarrier;
using platform::GameObject;
using platform::Ref;
using platform::Vec3;

// Shared tools for the unloading tests. A test loads a site, gives a carrier cans and starts a
// sweep, either by moving the player with Visit() or by calling Arrive() on a hand-driven carrier.
// It then samples the state frame by frame, or lets time pass and compares the stacks, the pump,
// the live cans and the log.
class UnloadTest : public CarryScene {
 protected:
  // Game times at which `value` changed, over `seconds`, with the values it took.
  template <class Value>
  std::vector<std::pair<double, int>> Track(Value&& value, double seconds) {
    // The starting value is not recorded, so a can already unloaded before the call does not
    // appear. Sampling comes after each frame, so times are exact to a frame and two changes
    // within one frame show as a single entry.
    std::vector<std::pair<double, int>> changes;
    int last = value();
    const double end = scene().time().time + seconds;
    while (scene().time().time < end) {
      Frames(1);
      if (value() != last) changes.emplace_back(scene().time().time, last = value());
    }
    return changes;
  }
  // Checks the gaps between neighbouring changes, with up to two frames of lateness allowed. A
  // list of fewer than two entries passes unchecked, so callers assert the size first.
  static void ExpectSpacing(const std::vector<std::pair<double, int>>& changes, double apart) {
    for (std::size_t i = 1; i < changes.size(); ++i) {
      EXPECT_GE(changes[i].first - changes[i - 1].first, apart - 1e-6) << "change " << i;
      EXPECT_LT(changes[i].first - changes[i - 1].first, apart + 2 * kDt) << "change " << i;
    }
  }
  // The count may be lower than the lists' total but not higher, since a destroyed entry can't be
  // ruled out here. A failed ASSERT leaves this helper alone, and the calling test goes on.
  void CheckCarrying(const game::Carrier& carrier) {
    ASSERT_GE(carrier.currentCarrying, 0);
    ASSERT_LE(carrier.currentCarrying,
              static_cast<int>(carrier.stackedNormalCans.size() + carrier.stackedRefinedCans.size()));
  }
};

TEST_F(UnloadTest, FourNormalAndTwoRefinedAtTheRefinerThrowTheFourAndKeepTheTwo) {
  LoadSite({.pumpCanLoad = false});
  GiveCans("NormalCan", 4);
  GiveCans("RefinedCan", 2);
  // Copies of the lists, taken now because the sweep removes entries from the player's own.
  const std::vector<Ref<GameObject>> normals = player->stackedNormalCans;
  const std::vector<Ref<GameObject>> refined = player->stackedRefinedCans;
  player->textPanel->SetActive(true);

  Visit(kIntakeSpot);
  EXPECT_EQ(normals[3]->transform().parent(), nullptr) << "the last picked goes first";
  EXPECT_NE(normals[2]->transform().parent(), nullptr);
  EXPECT_EQ(player->currentCarrying, 5);
  const double begun = scene().time().time;
  // The first can left during Visit(), taking the count from 6 to 5, so three changes remain to be
  // seen: 4, 3 and 2.
  auto carried = Track([&] { return player->currentCarrying; }, 2.5);
  ASSERT_EQ(carried.size(), 3u);
  ExpectSpacing(carried, 0.5);
  EXPECT_EQ(player->currentCarrying, 2);
  EXPECT_EQ(player->currentText->text, "2");
  EXPECT_THAT(player->stackedRefinedCans, testing::ElementsAreArray(refined));
  for (const auto& can : refined) EXPECT_EQ(can->transform().parent(), &player->transform());
  EXPECT_TRUE(player->stackedNormalCans.empty());
  // A Ref tests false once its object is destroyed, which is why the copies can be asked after the
  // cans are gone.
  for (const auto& can : normals) EXPECT_FALSE(can) << "used up by the refiner";
  EXPECT_EQ(Live("RefinedCan"), 2 + 4) << "one refined can for each thrown can";
  EXPECT_FALSE(player->textPanel->activeSelf()) << "hidden at the end of the sweep";
  EXPECT_NEAR(StackY(), stackStart + 2 * kStep, 1e-4f);
  EXPECT_EQ(Count(game::Carrier::kPlacedLine), 0) << "a thrown can writes nothing";
  EXPECT_LT(begun, carried.front().first);
}

TEST_F(UnloadTest, FiveRefinedAtAPumpHoldingSevenPlaceTwoAndTheRestAfterACar) {
  LoadSite({.pumpCanLoad = false, .petrolCans = 7});
  GiveCans("RefinedCan", 5);
  const std::vector<Ref<GameObject>> cans = player->stackedRefinedCans;

  Visit(kPetrolSpot);
  // Two places are free, so the index goes from 7 to 8 to 9 and then stays, though the player
  // still holds three cans.
  auto index = Track([&] { return petrol->currentIndex; }, 2.0);
  ASSERT_EQ(index.size(), 2u);
  EXPECT_EQ(index.back().second, 9);
  ExpectSpacing(index, 0.8);
  EXPECT_EQ(Count(game::Carrier::kPlacedLine), 2);
  EXPECT_EQ(player->currentCarrying, 3);
  // The stack is emptied from its end, so the last can given is the first on the pump. The seven
  // cans set up by the site are part of the index but not of this list.
  EXPECT_THAT(petrol->cans, testing::ElementsAre(cans[4], cans[3]));
  // The gauge shows a tenth for each can placed here, and the seven set up beforehand add nothing
  // to it.
  EXPECT_NEAR(petrol->fill->fillAmount(), 0.2f, 0.001f);
  EXPECT_NEAR(glm::distance(cans[4]->transform().position(), petrol->FinalPos->position()), 0.0f, 1e-4f);
  EXPECT_EQ(cans[4]->transform().parent(), nullptr);
  EXPECT_FALSE(player->textPanel->activeSelf());

  Seconds(1.0);
  EXPECT_EQ(petrol->currentIndex, 9) << "the worker keeps its cans at a full pump";
  CarTakesACan();
  // The car frees one place, and the player, who has not moved, fills it without a new visit: the
  // index returns to 9 and the load drops from 3 to 2.
  Seconds(1.0);
  EXPECT_EQ(petrol->currentIndex, 9) << "the next pass placed one more";
  EXPECT_EQ(player->currentCarrying, 2);
  EXPECT_EQ(Count(game::Carrier::kPlacedLine), 3);
  EXPECT_NEAR(StackY(), stackStart + 2 * kStep, 1e-4f);
}

// A worker with ten refined cans fills the first pump to nine and walks on to the next while cars
// keep taking cans at the first; sweeps of either visit may still be under way. Every refined can
// ends on one of the pumps at its resting place, on the worker, or used up: none is left in the air.
class WalkOnTest : public UnloadTest, public testing::WithParamInterface<int> {};

TEST_P(WalkOnTest, EveryRefinedCanEndsOnAPumpOrTheWorker) {
  LoadSite({.pumpCanLoad = false, .nextPetrolPump = true});
  GiveCans("RefinedCan", 10);
  Visit(kPetrolSpot);
  ASSERT_TRUE(RunUntil([&] { return petrol->currentIndex == 9; }, 10.0));
  Frames(GetParam());
  Visit(kNextPetrolSpot);
  for (int car = 0; car < 3; ++car) {
    Seconds(0.45);
    CarTakesACan();
  }
  Seconds(2.0);
  Away();
  Seconds(3.0);

  int resting = 0;
  for (game::PetrolPumpManager* station : {petrol, nextPetrol}) {
    EXPECT_EQ(station->currentIndex, static_cast<int>(station->cans.size()));
    for (const auto& can : station->cans) {
      ASSERT_TRUE(can);
      EXPECT_NEAR(glm::distance(can->transform().position(), station->FinalPos->position()), 0.0f, 1e-4f)
          << "a can left on its way into " << station->gameObject().name;
      ++resting;
    }
  }
  for (const auto& can : player->stackedRefinedCans)
    EXPECT_EQ(can->transform().parent(), &player->transform());
  EXPECT_EQ(player->currentCarrying, static_cast<int>(player->stackedRefinedCans.size()));
  EXPECT_EQ(player->cansInFlight(), 0u);
  EXPECT_EQ(Live("RefinedCan"), resting + player->currentCarrying)
      << "a can that is neither placed nor carried";
  EXPECT_EQ(Live("RefinedCan"), 10 - 3);
}

// Walking on at once, in the middle of a placement, and once the first pump's sweep has settled.
INSTANTIATE_TEST_SUITE_P(FramesAfterTheNinth, WalkOnTest, testing::Values(0, 10, 25, 120));

TEST_F(UnloadTest, TheTrashTakesThreeNormalThenTwoRefinedOneEveryFifthOfASecond) {
  LoadSite({.pumpCanLoad = false});
  GiveCans("NormalCan", 3);
  GiveCans("RefinedCan", 2);
  Visit(kTrashSpot);
  EXPECT_TRUE(player->textPanel->activeSelf());
  Away();  // walking out does not stop the dump
  auto carried = Track([&] { return player->currentCarrying; }, 1.5);
  // Five cans make four changes here, as the first was already let go during Visit().
  ASSERT_EQ(carried.size(), 4u);
  ExpectSpacing(carried, 0.2);
  EXPECT_EQ(player->currentCarrying, 0);
  EXPECT_EQ(Live("NormalCan"), 0);
  EXPECT_EQ(Live("RefinedCan"), 0);
  EXPECT_TRUE(player->stackedNormalCans.empty());
  EXPECT_TRUE(player->stackedRefinedCans.empty());
  EXPECT_NEAR(StackY(), stackStart, 1e-4f) << "5 steps down from 5 up";
  EXPECT_FALSE(player->textPanel->activeSelf());
  EXPECT_EQ(Count(game::Carrier::kPlacedLine), 0);
  EXPECT_THAT(log().lines(), testing::IsEmpty());
}

TEST_F(UnloadTest, TheNormalCansLandInTheTrashFirst) {
  LoadSite({.pumpCanLoad = false});
  GiveCans("NormalCan", 3);
  GiveCans("RefinedCan", 2);
  Visit(kTrashSpot);
  // Stops at the first landing, when both refined cans must still exist. The second wait ends at
  // the last normal can's landing, so the same check then covers the whole normal part of the
  // dump.
  ASSERT_TRUE(RunUntil([&] { return Live("NormalCan") < 3; }, 1.0));
  EXPECT_EQ(Live("RefinedCan"), 2);
  ASSERT_TRUE(RunUntil([&] { return Live("NormalCan") == 0; }, 1.0));
  EXPECT_EQ(Live("RefinedCan"), 2);
}

TEST_F(UnloadTest, AnEmptyStackAtTheTrashOnlyHidesTheCounter) {
  LoadSite({.pumpCanLoad = false});
  player->textPanel->SetActive(true);
  Visit(kTrashSpot);
  EXPECT_FALSE(player->textPanel->activeSelf());
  Seconds(0.6);
  EXPECT_EQ(player->textPanel->transform().localScale(), Vec3(0.0f));
}

// A second entry while the first dump runs, and a worker who walks out and back into the refiner
// or the pump zone within a can's flight: each can is unloaded once.
struct Revisit {
  const char* name;
  Vec3 spot;
  // Each gap used below is shorter than the pause between two cans at that stop: 0.1 against 0.5 s
  // at the refiner, 0.1 and 0.4 against 0.8 s at the pump, 0.05 against 0.2 s at the trash. The
  // player thus returns while cans are still due from the first visit.
  double gap;  // seconds between leaving and coming back
};

class RevisitTest : public UnloadTest, public testing::WithParamInterface<Revisit> {};

TEST_P(RevisitTest, EveryCanIsUnloadedOnce) {
  LoadSite({.pumpCanLoad = false});
  GiveCans("NormalCan", 3);
  GiveCans("RefinedCan", 3);
  Visit(GetParam().spot);
  Away();
  Seconds(GetParam().gap);
  Visit(GetParam().spot);
  for (int f = 0; f < 300; ++f) {
    Frames(1);
    CheckCarrying(*player);
  }
  const bool intoTrash = GetParam().spot == kTrashSpot;
  const bool petrolPump = GetParam().spot == kPetrolSpot;
  const int unloaded = intoTrash ? 6 : 3;
  EXPECT_EQ(player->currentCarrying, 6 - unloaded);
  EXPECT_EQ(player->stackedNormalCans.size() + player->stackedRefinedCans.size(), 6u - unloaded);
  EXPECT_EQ(player->cansInFlight(), 0u);
  EXPECT_NEAR(StackY(), stackStart + (6 - unloaded) * kStep, 1e-4f);
  EXPECT_EQ(Live("RefinedCan"), intoTrash ? 0 : petrolPump ? 3 : 6) << "thrown: three made for three used";
  EXPECT_EQ(petrol->currentIndex, petrolPump ? 3 : 0);
  EXPECT_EQ(petrol->cans.size(), petrolPump ? 3u : 0u);
  EXPECT_EQ(Count(game::Carrier::kPlacedLine), petrolPump ? 3 : 0);
  EXPECT_THAT(log().lines(), testing::Each(game::Carrier::kPlacedLine));
}

INSTANTIATE_TEST_SUITE_P(Zones, RevisitTest,
                         testing::Values(Revisit{"Refiner", CarryScene::kIntakeSpot, 0.1},
                                         Revisit{"PetrolPump", CarryScene::kPetrolSpot, 0.1},
                                         Revisit{"PetrolPumpAfterLanding", CarryScene::kPetrolSpot, 0.4},
                                         Revisit{"Trashcan", CarryScene::kTrashSpot, 0.05}),
                         [](const auto& paramInfo) { return paramInfo.param.name; });

// Something else destroyed a carried can: each sweep steps over it and unloads the others.
struct Sweep {
  const char* name;
  Vec3 spot;
  // Names the template to give and also picks the list in which a can is destroyed.
  const char* kind;
};

class GoneCanTest : public UnloadTest, public testing::WithParamInterface<Sweep> {};

TEST_P(GoneCanTest, ASweepSkipsADestroyedEntry) {
  LoadSite({.pumpCanLoad = false});
  GiveCans(GetParam().kind, 3);
  auto& list = std::string_view(GetParam().kind) == "NormalCan" ? player->stackedNormalCans
                                                                : player->stackedRefinedCans;
  // The middle of three: a sweep working from the end has a live can before the gap and another
  // after it, so stopping at the gap would leave the last one unloaded.
  scene().Destroy(*list[1]);
  Frames(1);
  Visit(GetParam().spot);
  Seconds(3.0);
  EXPECT_THAT(log().lines(), testing::Each(game::Carrier::kPlacedLine)) << "no failure";
  // Three were counted and two unloaded, 3 - 2 = 1.
  EXPECT_EQ(player->currentCarrying, 1) << "the gone can is still counted: nothing unloaded it";
  EXPECT_EQ(player->cansInFlight(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Routines, GoneCanTest,
                         testing::Values(Sweep{"ThrowCans", CarryScene::kIntakeSpot, "NormalCan"},
                                         Sweep{"PlaceCans", CarryScene::kPetrolSpot, "RefinedCan"},
                                         Sweep{"TrashNormal", CarryScene::kTrashSpot, "NormalCan"},
                                         Sweep{"TrashRefined", CarryScene::kTrashSpot, "RefinedCan"}),
                         [](const auto& paramInfo) { return paramInfo.param.name; });

// The drill hides the worker, ending its routines, while a can it sent off is on its way: that
// can still ends where it was going (used up in the refiner, on the pump, in the trash) and the
// worker no longer counts it.
class HiddenMidUnloadTest : public UnloadTest, public testing::WithParamInterface<Sweep> {};

TEST_P(HiddenMidUnloadTest, TheCanOnItsWayStillGetsThere) {
  const bool normal = std::string_view(GetParam().kind) == "NormalCan";
  LoadSite({.pumpCanLoad = false});
  GiveCans(GetParam().kind, 3);
  Visit(GetParam().spot);
  Seconds(0.1);
  ASSERT_EQ(player->cansInFlight(), 1u);
  player->gameObject().SetActive(false);
  EXPECT_EQ(player->cansInFlight(), 0u);
  Seconds(2.0);
  player->gameObject().SetActive(true);
  Away();
  Seconds(2.0);

  const auto& stack = normal ? player->stackedNormalCans : player->stackedRefinedCans;
  EXPECT_EQ(player->currentCarrying, static_cast<int>(stack.size()));
  EXPECT_EQ(player->currentCarrying, 2) << "one can left, the others stayed on the worker";
  for (const auto& can : stack) EXPECT_EQ(can->transform().parent(), &player->transform());
  const int onThePump = static_cast<int>(petrol->cans.size());
  for (const auto& can : petrol->cans)
    EXPECT_NEAR(glm::distance(can->transform().position(), petrol->FinalPos->position()), 0.0f, 1e-4f);
  EXPECT_EQ(Live(GetParam().kind), 2 + onThePump) << "a can hangs where it was let go";
  const std::string_view routine = GetParam().name;
  EXPECT_EQ(refiner->refinedCans.size(), routine == "ThrowCans" ? 1u : 0u) << "a thrown can is refined";
  EXPECT_EQ(onThePump, routine == "PlaceCans" ? 1 : 0);

  // The worker goes on unloading the rest as ever.
  Visit(GetParam().spot);
  Seconds(3.0);
  EXPECT_EQ(player->currentCarrying, 0);
  EXPECT_TRUE(stack.empty());
}

INSTANTIATE_TEST_SUITE_P(Routines, HiddenMidUnloadTest,
                         testing::Values(Sweep{"ThrowCans", CarryScene::kIntakeSpot, "NormalCan"},
                                         Sweep{"PlaceCans", CarryScene::kPetrolSpot, "RefinedCan"},
                                         Sweep{"Trashcan", CarryScene::kTrashSpot, "RefinedCan"}),
                         [](const auto& paramInfo) { return paramInfo.param.name; });

TEST_F(UnloadTest, TwoCarriersPlacingAtOnceNeverGiveAPumpATenthCan) {
  HandCarrier* first = nullptr;
  HandCarrier* second = nullptr;
  // The carriers are added through the callback while the site is being set up, and the pointers
  // are set by the time LoadSite() returns.
  LoadSite({.pumpCanLoad = false, .petrolCans = 7}, [&](platform::Scene& s) {
    first = &AddCarrier(s, "First", 5);
    second = &AddCarrier(s, "Second", 5);
  });
  GiveCans(*first, "RefinedCan", 2, 0.016f);
  GiveCans(*second, "RefinedCan", 2, 0.016f);
  // No frame runs between the two arrivals, so both carriers compete for the same two free places
  // with four cans between them.
  first->Arrive(&game::Carrier::PlaceCans, petrol->gameObject());
  second->Arrive(&game::Carrier::PlaceCans, petrol->gameObject());
  for (int f = 0; f < 180; ++f) {
    Frames(1);
    // Checked in every frame, since an index that went to 10 and came back would pass the check at
    // the end.
    ASSERT_LE(petrol->currentIndex, 9);
  }
  EXPECT_EQ(petrol->currentIndex, 9);
  EXPECT_EQ(petrol->cans.size(), 2u);
  EXPECT_EQ(first->currentCarrying + second->currentCarrying, 2);
  EXPECT_NEAR(petrol->fill->fillAmount(), 0.2f, 0.001f) << "two cans' worth of gauge";
  EXPECT_EQ(Count(game::Carrier::kPlacedLine), 2);
  EXPECT_THAT(first->passes, testing::Each(game::CarryStop::PetrolPump));
  // Needed beside the line above, because Each() is satisfied by an empty list.
  EXPECT_FALSE(first->passes.empty());
}

// A carrier destroyed while its can flies to a pump holding 8: the can still lands and counts,
// so the place it took is not lost; after a car has used a can, another carrier fills the pump
// to 9 again.
TEST_F(UnloadTest, ACarrierDestroyedMidPlacementLeavesThePumpAFullNine) {
  HandCarrier* doomed = nullptr;
  HandCarrier* other = nullptr;
  LoadSite({.pumpCanLoad = false, .petrolCans = 8}, [&](platform::Scene& s) {
    doomed = &AddCarrier(s, "Doomed", 5);
    other = &AddCarrier(s, "Other", 5);
  });
  GiveCans(*doomed, "RefinedCan", 2, 0.016f);
  GiveCans(*other, "RefinedCan", 3, 0.016f);
  // The end of the stack is what a sweep takes first, so this is the can that will be in the air.
  // The copy is made before the arrival removes it from the stack.
  const Ref<GameObject> flying = doomed->stackedRefinedCans.back();
  doomed->Arrive(&game::Carrier::PlaceCans, petrol->gameObject());
  // Long enough for the can to leave the carrier and too short for it to land.
  Seconds(0.1);
  scene().Destroy(doomed->gameObject());
  Seconds(1.0);

  ASSERT_TRUE(flying) << "the can had left the carrier";
  EXPECT_EQ(petrol->currentIndex, 9);
  EXPECT_THAT(petrol->cans, testing::ElementsAre(flying));
  EXPECT_LT(glm::distance(flying->transform().position(), petrol->FinalPos->position()), 1e-3f);

  CarTakesACan();
  other->Arrive(&game::Carrier::PlaceCans, petrol->gameObject());
  Seconds(3.0);
  EXPECT_EQ(petrol->currentIndex, 9);
  // The car took the can that had landed, bringing the index to 8, and the other carrier's can is
  // now the one in the list.
  EXPECT_EQ(petrol->cans.size(), 1u);
  EXPECT_EQ(other->currentCarrying, 2) << "the pump took one and was full";
  EXPECT_EQ(Live("RefinedCan"), 3) << "one on the pump, two on the carrier; the used can and the one "
                                      "left on the destroyed carrier's stack are gone";
}

TEST_F(UnloadTest, TwoCarriersThrowingAtOnceMakeOneRefinedCanPerThrow) {
  HandCarrier* first = nullptr;
  HandCarrier* second = nullptr;
  LoadSite({.pumpCanLoad = false}, [&](platform::Scene& s) {
    first = &AddCarrier(s, "First", 5);
    second = &AddCarrier(s, "Second", 5);
  });
  GiveCans(*first, "NormalCan", 4, 0.016f);
  GiveCans(*second, "NormalCan", 3, 0.016f);
  first->Arrive(&game::Carrier::ThrowCans, refiner->gameObject());
  second->Arrive(&game::Carrier::ThrowCans, refiner->gameObject());
  // The longer stack has four cans, thrown half a second apart, so 3 s cover the sweep and the
  // last can's flight.
  Seconds(3.0);
  EXPECT_EQ(Live("NormalCan"), 0);
  // Both carriers feed the same refiner, and 4 + 3 throws must give 7 cans, with none lost or
  // doubled when two arrive close together.
  EXPECT_EQ(Live("RefinedCan"), 7);
  EXPECT_EQ(first->currentCarrying + second->currentCarrying, 0);
  // Four steps up while loading and four down while throwing bring the anchor back to where it
  // began.
  EXPECT_NEAR(first->stackPos->localPosition().y, 0.0f, 1e-5f);
  EXPECT_THAT(log().lines(), testing::IsEmpty());
}

}  // namespace
