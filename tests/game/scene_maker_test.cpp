// What a level designer may write into a scene: stations stocked before play keep their cans on
// their slots, a refiner's intake without its station keeps the worker's cans, and the scene check
// refuses buy zones and drill sites whose ids name nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "carry_scene.h"
#include "game/core/tags.h"
#include "game/game_components.h"
#include "platform/scene_file/component_registry.h"
#include "platform/scene_file/scene_file.h"

namespace {

using game_testing::CarryScene;
using platform::GameObject;
using platform::Ref;
using platform::Transform;
using platform::Vec3;

// A station the scene stocks with two cans on its first two slots.
struct Stocked {
  const char* name;
  bool refiner;      // else the oil pump
  double madeAfter;  // seconds from asking for the next can until it rests on its slot
};
void PrintTo(const Stocked& station, std::ostream* out) {
  *out << station.name;
}

class PreStockedStation : public CarryScene, public testing::WithParamInterface<Stocked> {
 protected:
  bool IsRefiner() const { return GetParam().refiner; }
  std::vector<Ref<GameObject>>& Cans() { return IsRefiner() ? refiner->refinedCans : pump->normalCans; }
  std::vector<Ref<Transform>>& Slots() { return IsRefiner() ? refiner->posRefRefined : pump->posRefNormal; }
  int& Count() { return IsRefiner() ? refiner->currentRefined : pump->currentNormal; }
  Vec3 Slot(std::size_t k) { return Slots()[k]->position(); }

  void LoadStocked() {
    LoadSite({.pumpCanLoad = true}, [&](platform::Scene& s) {
      const GameObject& can = *s.FindTemplate(IsRefiner() ? "RefinedCan" : "NormalCan");
      for (std::size_t k = 0; k < 2; ++k) Cans().emplace_back(s.Instantiate(can, Slot(k)));
      Count() = 2;
    });
  }
  // The refiner makes one for each thrown can; the pump begins its first run 2 s after start.
  void MakeNext() {
    if (IsRefiner()) refiner->LoadRefinedCan();
  }
};

TEST_P(PreStockedStation, KeepsItsCansOnTheirSlotsAndPutsTheNextBesideThem) {
  LoadStocked();
  Frames(2);
  EXPECT_EQ(Count(), 2) << "the scene's count stands";
  const std::vector<Ref<GameObject>> stocked = Cans();

  MakeNext();
  Seconds(GetParam().madeAfter);
  ASSERT_GE(Cans().size(), 3u);
  const Ref<GameObject> next = Cans()[2];
  ASSERT_TRUE(stocked[0] && stocked[1] && next);
  EXPECT_NEAR(glm::distance(next->transform().position(), Slot(2)), 0.0f, 1e-4f)
      << "the next can goes to the first free slot";
  EXPECT_EQ(stocked[0]->transform().position(), Slot(0));
  EXPECT_EQ(stocked[1]->transform().position(), Slot(1));
  EXPECT_EQ(Count(), 3);
}

INSTANTIATE_TEST_SUITE_P(Stations, PreStockedStation,
                         testing::Values(Stocked{"OilPump", false, 2.3}, Stocked{"Refiner", true, 1.0}),
                         [](const auto& paramInfo) { return paramInfo.param.name; });

class BareIntakeTest : public CarryScene {
 protected:
  static constexpr Vec3 kBareSpot{-10.0f, 0.0f, -10.0f};

  // A zone tagged as a refiner's intake with no refiner on it or above it.
  void LoadWithBareIntake() {
    LoadSite({.pumpCanLoad = false}, [](platform::Scene& s) {
      GameObject& zone = s.CreateObject("BareIntake");
      zone.tag = "Refiner";
      zone.transform().SetPosition(kBareSpot + Vec3(0.0f, 1.0f, 0.0f));
      auto& volume = zone.AddComponent<platform::BoxCollider>();
      volume.SetSize({3.0f, 2.0f, 3.0f});
      volume.SetIsTrigger(true);
    });
  }
};

TEST_F(BareIntakeTest, TheCansStayOnTheWorkerAndTheRealRefinerTakesThemLater) {
  LoadWithBareIntake();
  GiveCans("NormalCan", 2);
  const std::vector<Ref<GameObject>> cans = player->stackedNormalCans;
  Visit(kBareSpot);
  Seconds(1.0);
  EXPECT_THAT(log().lines(), testing::Contains(testing::HasSubstr("error: PlayerController")).Times(1))
      << "the pass fails once, and says so";
  for (const auto& can : cans) {
    ASSERT_TRUE(can);
    EXPECT_EQ(can->transform().parent(), &player->transform()) << "no can is let go";
  }
  EXPECT_EQ(player->cansInFlight(), 0u);
  EXPECT_EQ(player->currentCarrying, 2);

  Away();
  Visit(kIntakeSpot);
  Seconds(2.0);
  EXPECT_EQ(player->currentCarrying, 0);
  EXPECT_TRUE(player->stackedNormalCans.empty());
  for (const auto& can : cans) EXPECT_FALSE(can) << "thrown into the refiner";
  EXPECT_EQ(refiner->refinedCans.size(), 2u);
}

// The scene check, as `oilsite --check-scene` runs it, on a small site with one buy zone and one
// drill site; each case breaks one id or list.
constexpr std::string_view kIdSite = R"({
  "objects": [
    {"name": "Managers", "components": [
      {"type": "UnlockManager", "unlockObjects": ["Pump3"], "drillComponents": ["Rig"]},
      {"type": "CameraManager", "drillCameras": ["RigCamera"]},
      {"type": "GameManager", "flowParticle": ["Flow"]}]},
    {"name": "Pump3", "active": false}, {"name": "Rig", "active": false},
    {"name": "RigCamera", "active": false}, {"name": "Flow", "active": false},
    {"name": "BuyPump3", "tag": "BuyPumpMachine", "components": [
      {"type": "Specifications", "price": 500, "currentId": 0, "priceText": "BuyPump3/Price:Text",
       "reachPos": "BuyPump3"}],
     "children": [{"name": "Price", "components": [{"type": "Text"}]}]},
    {"name": "DrillZone", "tag": "DrillArea", "components": [{"type": "DrillSpecification", "unlockId": 0}]}
  ]
})";

struct IdCase {
  const char* name;
  const char* from;  // replaced in the site
  const char* to;
  std::vector<std::string> faults;  // each a part of one fault, in order
};
void PrintTo(const IdCase& idCase, std::ostream* out) {
  *out << idCase.name;
}

class SceneIdCheck : public testing::TestWithParam<IdCase> {};

TEST_P(SceneIdCheck, ReportsEachIdThatNamesNothing) {
  platform::ComponentRegistry registry;
  platform::RegisterEngineComponents(registry);
  game::RegisterGameComponents(registry);
  const platform::SceneRules rules{registry, game::tags::IsKnownTag};
  std::string text(kIdSite);
  if (*GetParam().from) {
    const std::size_t at = text.find(GetParam().from);
    ASSERT_NE(at, std::string::npos) << GetParam().from;
    text.replace(at, std::string_view(GetParam().from).size(), GetParam().to);
  }
  const platform::SceneCheck check = platform::CheckSceneText("ids.json", text, rules);
  std::vector<std::string> faults;
  for (const auto& fault : check.faults) faults.push_back(fault.ToString());
  ASSERT_EQ(faults.size(), GetParam().faults.size()) << testing::PrintToString(faults);
  for (std::size_t i = 0; i < faults.size(); ++i)
    EXPECT_THAT(faults[i], testing::HasSubstr(GetParam().faults[i]));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SceneIdCheck,
    testing::Values(
        IdCase{"Sound", "", "", {}},
        IdCase{"BuyZonePastTheList",
               R"("currentId": 0)",
               R"("currentId": 1)",
               {"BuyPump3: Specifications: currentId 1 names no entry of UnlockManager.unlockObjects, which "
                "holds 1"}},
        IdCase{"NegativeBuyZone", R"("currentId": 0)", R"("currentId": -1)", {"currentId -1 names no entry"}},
        IdCase{
            "NoUnlockManager",
            R"({"type": "UnlockManager", "unlockObjects": ["Pump3"], "drillComponents": ["Rig"]},)",
            "",
            {"currentId 0 names an entry of UnlockManager.unlockObjects, and the scene has no UnlockManager",
             "unlockId 0 names an entry of UnlockManager.drillComponents, and the scene has no "
             "UnlockManager"}},
        IdCase{"DrillIdPastEveryList",
               R"("unlockId": 0)",
               R"("unlockId": 1)",
               {"DrillZone: DrillSpecification: unlockId 1 names no entry of UnlockManager.drillComponents",
                "unlockId 1 names no entry of CameraManager.drillCameras",
                "unlockId 1 names no entry of GameManager.flowParticle"}},
        IdCase{"NoDrillCamera",
               R"("drillCameras": ["RigCamera"])",
               R"("drillCameras": [])",
               {"unlockId 0 names no entry of CameraManager.drillCameras, which holds 0"}},
        IdCase{"NoOilFlow",
               R"("flowParticle": ["Flow"])",
               R"("flowParticle": [])",
               {"unlockId 0 names no entry of GameManager.flowParticle, which holds 0"}}),
    [](const auto& paramInfo) { return paramInfo.param.name; });

}  // namespace
