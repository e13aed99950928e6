// What the effects' index of the site finds: the live buy zones and the places the guide points at,
// found again within a few frames of anything coming, going, switching on or off or moving, and
// only in the scene it is given.
#include "app/effects/site_index.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/core/tags.h"
#include "game/expansion/buy_zone.h"
#include "platform/physics/collider.h"
#include "platform/ui/ui_graphics.h"
#include "support/host_fixture.h"

namespace {

using app::effects::SiteIndex;
using platform::GameObject;

class SiteIndexTest : public testing_support::HostFixture {
 protected:
  GameObject& Zone(const std::string& name, glm::vec3 at, bool active = true) {
    GameObject& pad = scene().CreateObject(name);
    pad.SetActive(active);
    pad.transform().SetPosition(at);
    auto& zone = pad.AddComponent<game::Specifications>();
    zone.price = 100;
    zone.priceText = &scene().CreateObject("Price", &pad).AddComponent<platform::Text>();
    return pad;
  }
  GameObject& Station(const std::string& name, glm::vec3 at, bool active = true) {
    GameObject& station = scene().CreateObject(name);
    station.SetActive(active);
    station.tag = std::string(game::tags::kRefiner);
    station.transform().SetPosition(at);
    station.AddComponent<platform::BoxCollider>();
    return station;
  }
  // Game frames with the index looking after each, as the app runs them.
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      index.AfterFrame(scene());
    }
  }
  std::vector<std::string> ZoneNames() const {
    std::vector<std::string> names;
    for (const auto& zone : index.zones())
      if (app::effects::IsLive(zone.Get())) names.push_back(zone->gameObject().name);
    return names;
  }
  const std::vector<glm::vec3>& Refiners() const { return index.PlacesTagged(game::tags::kRefiner); }

  SiteIndex index;
};

TEST_F(SiteIndexTest, FindsWhatComesGoesSwitchesOrMovesWithinTheRefindFrames) {
  GameObject& first = Zone("First", {1.0f, 0.0f, 0.0f});
  GameObject& second = Zone("Second", {2.0f, 0.0f, 0.0f}, false);
  GameObject& refiner = Station("Refiner", {5.0f, 0.0f, 5.0f});
  GameObject& spare = Station("Spare", {-5.0f, 0.0f, 5.0f}, false);
  Run(1);
  ASSERT_EQ(ZoneNames(), std::vector<std::string>{"First"});
  ASSERT_EQ(Refiners(), std::vector<glm::vec3>{glm::vec3(5.0f, 0.0f, 5.0f)});

  struct IndexStep {
    const char* what;
    std::function<void()> change;
    std::vector<std::string> zones;
    std::vector<glm::vec3> refiners;
  };
  const IndexStep kSteps[] = {
      {"a zone and a station open",
       [&] {
         second.SetActive(true);
         spare.SetActive(true);
       },
       {"First", "Second"},
       {{5.0f, 0.0f, 5.0f}, {-5.0f, 0.0f, 5.0f}}},
      {"a station moves",
       [&] {
         refiner.transform().SetPosition({6.0f, 0.0f, 4.0f});
       },
       {"First", "Second"},
       {{6.0f, 0.0f, 4.0f}, {-5.0f, 0.0f, 5.0f}}},
      {"a station's collider is switched off",
       [&] { spare.GetComponent<platform::BoxCollider>()->SetEnabled(false); },
       {"First", "Second"},
       {{6.0f, 0.0f, 4.0f}}},
      {"a zone is paid off and goes", [&] { scene().Destroy(first); }, {"Second"}, {{6.0f, 0.0f, 4.0f}}},
      {"a station goes under a closed parent",
       [&] {
         GameObject& shed = scene().CreateObject("Shed");
         shed.SetActive(false);
         refiner.transform().SetParent(&shed.transform());
       },
       {"Second"},
       {}},
  };
  for (const IndexStep& step : kSteps) {
    step.change();
    Run(SiteIndex::kRefindFrames);
    EXPECT_EQ(ZoneNames(), step.zones) << step.what;
    EXPECT_EQ(Refiners(), step.refiners) << step.what;
  }
}

TEST_F(SiteIndexTest, ANewSceneIsWalkedAfresh) {
  Zone("Old", {1.0f, 0.0f, 0.0f});
  Run(1);
  host().LoadScene(host().NewScene());
  Zone("New", {3.0f, 0.0f, 0.0f});
  Station("Refiner", {0.0f, 0.0f, 9.0f});
  Run(SiteIndex::kRefindFrames);
  EXPECT_EQ(ZoneNames(), std::vector<std::string>{"New"});
  EXPECT_EQ(Refiners(), std::vector<glm::vec3>{glm::vec3(0.0f, 0.0f, 9.0f)});
}

}  // namespace
