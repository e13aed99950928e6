// Hired assistants on the built-in site, with the worker standing idle and the cars driving: each
// assistant walks its round of four stations, throws cans into the refiner and stocks the first
// petrol pump, and no can vanishes or is counted twice on the way.
#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "can_census.h"
#include "default_site_fixture.h"
#include "game/core/ui_manager.h"
#include "game/fuel/oil_generator.h"
#include "game/fuel/petrol_pump_manager.h"
#include "game/fuel/refined_can_generator.h"
#include "game/staff/assistant_controller.h"
#include "platform/navigation/nav_agent.h"
#include "platform/ui/button.h"

namespace {

using platform::GameObject;
using platform::Vec3;

// Runs the built-in site for 3600 frames per staffing and judges it by bookkeeping rather than by
// watching single cans. A Staffing row names the HUD buttons to click and the assistants those
// clicks must bring to life. While the frames run, the test records changes of destination and, at
// every fifth frame, lets `made` look at the scene and has CheckLists compare the station and
// assistant lists. The closing sums then tie together cans seen, cans still live, bundles paid and
// log lines.
struct Staffing {
  const char* name;
  std::vector<const char*> buttons;
  std::vector<const char*> assistants;
};

// GoogleTest builds a fresh fixture for each Staffing, so `made` starts empty for both rows and
// nothing carries over between them.
class AssistantSiteTest : public testing_support::DefaultSiteFixture,
                          public testing::WithParamInterface<Staffing> {
 protected:
  int Live(std::string_view name) { return game_testing::CountLive(scene(), name); }

  // Every listed can is alive and in exactly one list, on a station or on an assistant.
  void CheckLists(const std::vector<game::AssistantController*>& assistants) {
    // A multiset keeps repeats, so a can held by two lists, or twice by one, shows up as a count
    // of 2 in the last loop; a plain set would hide it.
    std::multiset<const GameObject*> listed;
    auto add = [&](const std::vector<platform::Ref<GameObject>>& list) {
      for (const auto& can : list) {
        // A fatal assertion leaves just this lambda, not CheckLists or the test, which is why the
        // frame loop asks HasFatalFailure after the call.
        ASSERT_TRUE(can) << "a listed can is gone";
        listed.insert(can.Get());
      }
    };
    for (const char* name : {"Site/OilPump1", "Site/OilPump2"})
      add(scene().Find(name)->GetComponent<game::OilGenerator>()->normalCans);
    add(scene().Find("Site/Refiner")->GetComponent<game::RefinedCanGenerator>()->refinedCans);
    for (const char* name : {"Site/PetrolPump1", "Site/PetrolPump2"})
      add(scene().Find(name)->GetComponent<game::PetrolPumpManager>()->cans);
    for (const game::AssistantController* assistant : assistants) {
      add(assistant->stackedNormalCans);
      add(assistant->stackedRefinedCans);
      ASSERT_GE(assistant->currentCarrying, 0);
      ASSERT_LE(assistant->currentCarrying, assistant->carryLimit);
    }
    for (const GameObject* can : listed) ASSERT_EQ(listed.count(can), 1u) << can->name;
  }

  game_testing::CansSeen made;
};

TEST_P(AssistantSiteTest, EachAssistantWalksItsRoundAndEveryCanIsKept) {
  ASSERT_TRUE(LoadDefaultSite());
  Frames(1);
  const int bundlesAtStart = Live("CashStack");
  for (const char* button : GetParam().buttons)
    scene().Find(std::string("HUD/UpgradePanel/") + button)->GetComponent<platform::Button>()->Click();
  Frames(1);

  std::vector<game::AssistantController*> assistants;
  std::vector<std::vector<Vec3>> rounds;  // the destinations each assistant was given, in order
  for (const char* name : GetParam().assistants) {
    GameObject* body = scene().Find(std::string("Site/Staff/") + name);
    ASSERT_TRUE(body && body->activeSelf());
    assistants.push_back(body->GetComponent<game::AssistantController>());
    rounds.emplace_back();
  }

  for (int frame = 0; frame < 60 * 60; ++frame) {
    Frames(1);
    for (std::size_t a = 0; a < assistants.size(); ++a) {
      const Vec3& going = assistants[a]->gameObject().GetComponent<platform::NavAgent>()->destination();
      if (rounds[a].empty() || rounds[a].back() != going) rounds[a].push_back(going);
    }
    if (frame % 5 == 0) {
      made.Look(scene());
      CheckLists(assistants);
      if (HasFatalFailure()) return;
    }
  }
  made.Look(scene());
  CheckLists(assistants);

  for (std::size_t a = 0; a < assistants.size(); ++a) {
    const auto& waypoints = assistants[a]->waypoints;
    ASSERT_EQ(waypoints.size(), 4u);
    const std::vector<Vec3> expected{waypoints[0]->position(), waypoints[1]->position(),
                                     waypoints[2]->position(), waypoints[3]->position(),
                                     waypoints[0]->position()};
    ASSERT_GE(rounds[a].size(), expected.size()) << GetParam().assistants[a];
    EXPECT_EQ(std::vector<Vec3>(rounds[a].begin(), rounds[a].begin() + 5), expected)
        << GetParam().assistants[a] << " walks the round in order, and round again";
  }

  // Only the assistants threw cans (the worker stood still), each into a refined one; cars used up
  // refined cans, one per bundle paid.
  const int thrown = static_cast<int>(made.refined.size());
  const int usedByCars = Live("CashStack") - bundlesAtStart;
  EXPECT_GE(thrown, 5) << "cans went into the refiner";
  EXPECT_GE(static_cast<int>(log().Count("StackPos Decreased")), 3) << "cans were placed on a petrol pump";
  EXPECT_EQ(static_cast<int>(made.normals.size()), Live("NormalCan") + thrown);
  EXPECT_EQ(thrown, Live("RefinedCan") + usedByCars);
  // The first hire's round ends at the first pump, the second hire's at the second.
  const int onFirst = scene().Find("Site/PetrolPump1")->GetComponent<game::PetrolPumpManager>()->currentIndex;
  const int onSecond =
      scene().Find("Site/PetrolPump2")->GetComponent<game::PetrolPumpManager>()->currentIndex;
  if (assistants.size() == 1) {
    EXPECT_EQ(onSecond, 0) << "one round stocks the first pump only";
  }
  EXPECT_EQ(static_cast<int>(log().Count("StackPos Decreased")), onFirst + onSecond + usedByCars);
}

INSTANTIATE_TEST_SUITE_P(Staff, AssistantSiteTest,
                         testing::Values(Staffing{"OneAssistant", {"HireAssistant"}, {"Assistant1"}},
                                         Staffing{"TwoAssistants",
                                                  {"HireAssistant", "HireSecondAssistant"},
                                                  {"Assistant1", "Assistant2"}}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

}  // namespace
