// The stations as a level designer writes them: one of each in a small scene file, loaded and
// played, and the faults the loader reports for a station that lacks what it needs.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fuel_fixture.h"
#include "game/core/tags.h"
#include "game/fuel/oil_generator.h"
#include "game/fuel/petrol_pump_manager.h"
#include "game/fuel/refined_can_generator.h"
#include "game/game_components.h"
#include "platform/graphics/material.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/physics/collider.h"
#include "platform/scene_file/scene_file.h"
#include "platform/ui/ui_graphics.h"

namespace {

// One scene text holding an oil pump, a refiner and a petrol pump, with the templates and player
// they refer to. One test loads it, starts the scene and drives each station in turn; the other
// cuts a required reference out and expects the load to fail. References are paths from a root
// object, and a suffix such as ":Text" picks a component on the object found. The pump's limit of
// 10 is kept apart from the player's carryLimit of 3, so a total of "/3" can only have come from
// the player.
constexpr std::string_view kStations = R"({
  "templates": [
    {"name": "NormalCan", "components": [{"type": "MeshRenderer", "mesh": "Can"}]},
    {"name": "RefinedCan", "rotation": [0, 90, 0], "components": [{"type": "MeshRenderer", "mesh": "RefinedCan"}]}
  ],
  "objects": [
    {"name": "Player", "//": "only lends its carry limit", "components": [{"type": "PlayerController", "enabled": false, "carryLimit": 3}]},
    {"name": "GameManager", "components": [{"type": "GameManager", "mainPlayer": "Player"}]},
    {"name": "OilPump1", "tag": "PickNormalCans", "position": [10, 0, 0],
     "components": [
       {"type": "BoxCollider", "isTrigger": true, "size": [3, 2, 3]},
       {"type": "OilGenerator", "normalCanPrefab": "NormalCan", "normalCanPos": "OilPump1/Outlet",
        "posRefNormal": ["OilPump1/Slot0", "OilPump1/Slot1", "OilPump1/Slot2"], "canLoad": true, "limit": 10,
        "currentText": "OilPump1/Current:Text", "totalText": "OilPump1/Total:Text"}],
     "children": [
       {"name": "Outlet", "position": [0, 1, 0]},
       {"name": "Slot0", "position": [1, 0.3, 0]}, {"name": "Slot1", "position": [1, 0.3, 0.6]},
       {"name": "Slot2", "position": [1, 0.3, 1.2]},
       {"name": "Current", "components": [{"type": "Text"}]},
       {"name": "Total", "components": [{"type": "Text"}]}]},
    {"name": "Refiner", "position": [0, 0, 0],
     "components": [
       {"type": "RefinedCanGenerator", "refinedCanPrefab": "RefinedCan", "refinedCanPos": "Refiner/Outlet",
        "posRefRefined": ["Refiner/Out0", "Refiner/Out1"], "throwPos": "Refiner/Hopper"}],
     "children": [
       {"name": "Intake", "tag": "Refiner", "components": [{"type": "BoxCollider", "isTrigger": true}]},
       {"name": "PickUp", "tag": "PickCansRefiner", "position": [0, 0, 5],
        "components": [{"type": "BoxCollider", "isTrigger": true}]},
       {"name": "Hopper", "position": [0, 3, 0]}, {"name": "Outlet", "position": [0, 1, 1]},
       {"name": "Out0", "position": [-1, 1.13, 5.5]}, {"name": "Out1", "position": [1, 1.13, 5.5]}]},
    {"name": "PetrolPump1", "tag": "PetrolStation", "position": [-10, 0, 0],
     "components": [
       {"type": "BoxCollider", "isTrigger": true},
       {"type": "PetrolPumpManager", "startPos": "PetrolPump1/Start", "FinalPos": "PetrolPump1/Final",
        "fill": "PetrolPump1/Gauge:FilledImage", "nozzle": "PetrolPump1/Hose/Nozzle",
        "reachPos": "PetrolPump1/Hose/Reach", "nozzleOrigin": "PetrolPump1/Hose/Rest",
        "tankOil": "PetrolPump1/Tank", "id": 0, "triggers": ["PetrolPump1/Block:BoxCollider"]}],
     "children": [
       {"name": "Start", "position": [0, 2, 0]}, {"name": "Final", "position": [0, 1, 0.5]},
       {"name": "Gauge", "components": [{"type": "FilledImage", "fillAmount": 0}]},
       {"name": "Hose", "children": [{"name": "Nozzle"}, {"name": "Reach", "position": [0, 0, 3]}, {"name": "Rest"}]},
       {"name": "Tank", "components": [{"type": "MeshRenderer", "mesh": "Cylinder"}]},
       {"name": "Stop", "tag": "Stop", "components": [{"type": "BoxCollider", "isTrigger": true}]},
       {"name": "Block", "components": [{"type": "BoxCollider", "isTrigger": true}]}]}
  ]
})";

class FuelSceneFileTest : public testing_support::FuelFixture {
 protected:
  // Runs after the members below are built, so rules is set up from a registry that is still empty
  // and the classes are added afterwards, before a test body loads anything.
  FuelSceneFileTest() {
    platform::RegisterEngineComponents(registry);
    game::RegisterGameComponents(registry);
  }
  // The stations' scenes need these engine classes, which scene files may not name everywhere yet.
  bool EngineComponentsMissing() const {
    // One absent class is enough to return true, and the tests then skip instead of failing on the
    // loader's faults.
    for (const char* name : {"BoxCollider", "MeshRenderer", "Text", "FilledImage"})
      if (!registry.Find(name)) return true;
    return false;
  }

  // Parses the text into a fresh scene without starting it; a test has to pass the result to
  // host().LoadScene before it can play it. On refusal the scene in the result is null and faults
  // says why.
  platform::SceneLoad Load(std::string_view text) {
    return platform::LoadSceneText("stations.json", text, rules, host().NewScene());
  }
  static std::string Faults(const platform::SceneLoad& load) {
    std::string all;
    for (const auto& fault : load.faults) all += fault.ToString() + "\n";
    return all;
  }

  platform::ComponentRegistry registry;
  // Must stay declared after registry, since members are built in declared order and this one is
  // initialised from it. The tag check goes to the game's own list, so tags in the text such as
  // "PickNormalCans" are judged by the same list.
  platform::SceneRules rules{registry, [](std::string_view tag) { return game::tags::IsKnownTag(tag); }};
};

TEST_F(FuelSceneFileTest, EveryStationLoadsFromTheFileAndWorks) {
  if (EngineComponentsMissing()) GTEST_SKIP() << "engine components not registered for scene files yet";
  platform::SceneLoad load = Load(kStations);
  ASSERT_TRUE(load.scene) << Faults(load);
  // The move empties load.scene, so from here on the stations are reached through scene().
  host().LoadScene(std::move(load.scene));
  // Scene files name no materials yet; the tank's comes from code until they do.
  scene()
      .Find("PetrolPump1/Tank")
      ->GetComponent<platform::MeshRenderer>()
      ->SetSharedMaterial(std::make_shared<platform::Material>("Tank"));
  auto* pump = scene().Find("OilPump1")->GetComponent<game::OilGenerator>();
  auto* refiner = scene().Find("Refiner")->GetComponent<game::RefinedCanGenerator>();
  auto* petrol = scene().Find("PetrolPump1")->GetComponent<game::PetrolPumpManager>();
  ASSERT_TRUE(pump && refiner && petrol);

  // Four seconds gives the pump time to make all three cans and to go past that number if it
  // ignored the player's limit.
  Seconds(4.0);
  EXPECT_EQ(pump->normalCans.size(), 3u) << "filled to the player's limit from the file";
  EXPECT_EQ(pump->totalText->text, "/3");
  // PickUp has only a collider, so the search has to climb to its parent to find the generator.
  EXPECT_EQ(scene().Find("Refiner/PickUp")->GetComponentInParent<game::RefinedCanGenerator>(), refiner);

  refiner->LoadRefinedCan();
  Seconds(1.0);
  EXPECT_EQ(refiner->currentRefined, 1);

  petrol->ActivePetrolTrigger();
  EXPECT_TRUE(petrol->triggers.at(0)->enabled());
  // The can is made from the template the file declared, which shows that templates are still
  // found by name once the scene runs. A refused can stops the test here, as the checks below
  // depend on it being placed.
  ASSERT_TRUE(petrol->BeginPlacingCan(
      &scene().Instantiate(*scene().FindTemplate("RefinedCan"), platform::Vec3(0.0f)), 0.3f));
  Seconds(0.5);
  // The file starts the gauge at 0, so a reading above 0.09 has to come from the can just placed.
  EXPECT_GT(petrol->fill->fillAmount(), 0.09f);
  EXPECT_EQ(petrol->currentIndex, 1);
  EXPECT_FALSE(AnyFailureLogged()) << Lines();
}

TEST_F(FuelSceneFileTest, AStationMissingWhatItNeedsIsRefusedWithTheFieldNamed) {
  if (EngineComponentsMissing()) GTEST_SKIP() << "engine components not registered for scene files yet";
  std::string broken(kStations);
  // The leading comma is part of the cut, so the object still closes properly after posRefRefined
  // and the text stays valid JSON. The load then fails over the missing field and not over syntax.
  const std::string throwPos = R"(, "throwPos": "Refiner/Hopper")";
  // The search text must match kStations character for character. If it is not found, erase gets
  // npos as its start and throws std::out_of_range, so a reworded scene text breaks this test
  // loudly.
  broken.erase(broken.find(throwPos), throwPos.size());
  platform::SceneLoad load = Load(broken);
  // One incomplete station refuses the whole scene, although the other two are intact.
  EXPECT_FALSE(load.scene);
  EXPECT_NE(Faults(load).find("throwPos"), std::string::npos) << Faults(load);
}

}  // namespace
