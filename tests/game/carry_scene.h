// A small site for the carry loop, built in code: an oil pump, the refiner with its intake and
// pick-up zones, a petrol pump and a trash can, each in its own corner, and the player worker in
// the middle. The player is moved into a zone by setting its position, so a visit starts on the
// next physics step. Extra carriers without a body, as assistants are, are started by hand.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "can_census.h"
#include "game/carrying/carrier.h"
#include "game/fuel/oil_generator.h"
#include "game/fuel/petrol_pump_manager.h"
#include "game/fuel/refined_can_generator.h"
#include "platform/graphics/material.h"
#include "platform/graphics/mesh_renderer.h"
#include "player_scene.h"

namespace game_testing {

// A carrier built as an assistant is (small steps, no label) that the test walks by hand: it
// records the end of every pass instead of walking on.
class HandCarrier : public platform::Behaviour<HandCarrier, game::Carrier> {
 public:
  static constexpr std::string_view kTypeName = "HandCarrier";
  using Routine = platform::Routine (game::Carrier::*)(platform::Ref<platform::GameObject>);

  void Arrive(Routine routine, GameObject& zone) {
    colliding = true;
    StartRoutine((this->*routine)(zone));
  }
  void Leave() {
    colliding = false;
    pickOnce = true;
  }
  void Start() override { pickOnce = true; }

  std::vector<game::CarryStop> passes;

 protected:
  Build build() const override {
    return {.stackStep = 0.016f, .pickJumpHeight = 0.05f, .throwJumpHeight = 1.5f};
  }
  void PassEnded(game::CarryStop stop) override { passes.push_back(stop); }
};

struct Site {
  int pumpSlots = 10;
  int refinedSlots = 6;
  bool pumpCanLoad = true;
  int petrolCans = 0;           // `currentIndex` at start
  bool nextPetrolPump = false;  // a second petrol pump beside the first
};

class CarryScene : public PlayerScene {
 public:
  // Where the worker stands to be in each zone; test tables name them.
  static constexpr Vec3 kPumpSpot{-10.0f, 0.0f, 0.0f};
  static constexpr Vec3 kIntakeSpot{0.0f, 0.0f, 10.0f};
  static constexpr Vec3 kPickUpSpot{0.0f, 0.0f, 18.0f};
  static constexpr Vec3 kPetrolSpot{10.0f, 0.0f, 0.0f};
  static constexpr Vec3 kNextPetrolSpot{10.0f, 0.0f, 6.0f};
  static constexpr Vec3 kTrashSpot{0.0f, 0.0f, -10.0f};

 protected:
  static constexpr float kStep = 0.817f;

  // `extra` may add more to the site before it loads.
  template <class Extra>
  void LoadSite(Site site, Extra&& extra) {
    Load({}, [&](platform::Scene& s) {
      GameObject& normal = s.CreateTemplate("NormalCan");
      GameObject& refined = s.CreateTemplate("RefinedCan");
      refined.transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
      pump = &BuildPump(s, site, normal);
      refiner = &BuildRefiner(s, site, refined);
      petrol = &BuildPetrolPump(s, "PetrolPump", kPetrolSpot, site.petrolCans);
      if (site.nextPetrolPump) nextPetrol = &BuildPetrolPump(s, "NextPetrolPump", kNextPetrolSpot, 0);
      trash = &Zone(s, "Trash", "Trashcan", kTrashSpot, nullptr);
      game->mainPlayer = &player->gameObject();
      extra(s);
    });
    stackStart = player->stackPos->localPosition().y;
  }
  void LoadSite(Site site = {}) {
    LoadSite(site, [](platform::Scene&) {});
  }

  // Puts the worker at `spot` (one of the k*Spot points, or the middle) for the next physics step.
  void MoveTo(const Vec3& spot) {
    player->transform().SetPosition(spot);
    rb->velocity = Vec3(0.0f);
  }
  void Visit(const Vec3& spot) {
    MoveTo(spot);
    Step();
  }
  void Away() { Visit(Vec3(0.0f)); }

  // Runs frames until `done` or `seconds` have passed; false on time out.
  template <class Done>
  bool RunUntil(Done&& done, double seconds) {
    const double end = scene().time().time + seconds;
    while (!done()) {
      if (scene().time().time > end) return false;
      Frames(1);
    }
    return true;
  }

  // `count` cans of a template put on a carrier's stack as its picks leave them.
  void GiveCans(game::Carrier& carrier, const char* templateName, int count, float step) {
    auto& list = std::string_view(templateName) == "NormalCan" ? carrier.stackedNormalCans
                                                               : carrier.stackedRefinedCans;
    for (int i = 0; i < count; ++i) {
      GameObject& can = scene().Instantiate(*scene().FindTemplate(templateName), Vec3(0.0f),
                                            platform::kIdentity, &carrier.transform());
      can.transform().SetLocalPosition(carrier.stackPos->localPosition());
      list.emplace_back(can);
      ++carrier.currentCarrying;
      carrier.stackPos->SetLocalPosition(carrier.stackPos->localPosition() + Vec3(0.0f, step, 0.0f));
    }
  }
  void GiveCans(const char* templateName, int count) { GiveCans(*player, templateName, count, kStep); }

  // A carrier at the middle of the site, with its own anchor.
  HandCarrier& AddCarrier(platform::Scene& s, const std::string& name, int carryLimit) {
    GameObject& body = s.CreateObject(name);
    auto& carrier = body.AddComponent<HandCarrier>();
    carrier.carryLimit = carryLimit;
    carrier.stackSpeed = 0.1f;
    carrier.stackPos = s.CreateObject(name + "Stack", &body).transform();
    return carrier;
  }

  // What a car does when it has filled up from the pump.
  void CarTakesACan(game::PetrolPumpManager& station) {
    if (!station.cans.empty()) {
      scene().Destroy(*station.cans.back());
      station.cans.pop_back();
    }
    --station.currentIndex;
  }
  void CarTakesACan() { CarTakesACan(*petrol); }

  // Live copies of a template anywhere in the scene.
  int Live(std::string_view name) { return CountLive(scene(), name); }

  int Count(std::string_view line) { return static_cast<int>(log().Count(line)); }
  float StackY() const { return player->stackPos->localPosition().y; }

  game::OilGenerator* pump = nullptr;
  game::RefinedCanGenerator* refiner = nullptr;
  game::PetrolPumpManager* petrol = nullptr;
  game::PetrolPumpManager* nextPetrol = nullptr;
  GameObject* trash = nullptr;
  float stackStart = 0.0f;

 private:
  static GameObject& Zone(platform::Scene& s, std::string name, std::string tag, const Vec3& at,
                          GameObject* parent) {
    GameObject& zone = s.CreateObject(std::move(name), parent);
    zone.tag = std::move(tag);
    zone.transform().SetPosition(at + Vec3(0.0f, 1.0f, 0.0f));
    auto& volume = zone.AddComponent<platform::BoxCollider>();
    volume.SetSize({3.0f, 2.0f, 3.0f});
    volume.SetIsTrigger(true);
    return zone;
  }
  static platform::Transform& Point(platform::Scene& s, std::string name, const Vec3& at,
                                    GameObject* parent) {
    GameObject& point = s.CreateObject(std::move(name), parent);
    point.transform().SetPosition(at);
    return point.transform();
  }
  static platform::Text& Text(platform::Scene& s, std::string name) {
    GameObject& label = s.CreateObject(std::move(name));
    label.AddComponent<platform::UiElement>();
    return label.AddComponent<platform::Text>();
  }

  static game::OilGenerator& BuildPump(platform::Scene& s, const Site& site, GameObject& normal) {
    GameObject& zone = Zone(s, "OilPump", "PickNormalCans", kPumpSpot, nullptr);
    auto& oil = zone.AddComponent<game::OilGenerator>();
    oil.normalCanPrefab = platform::TemplateRef(normal);
    oil.normalCanPos = Point(s, "Outlet", kPumpSpot + Vec3(-2.0f, 1.0f, 0.0f), &zone);
    for (int i = 0; i < site.pumpSlots; ++i)
      oil.posRefNormal.emplace_back(
          Point(s, "Slot" + std::to_string(i), kPumpSpot + Vec3(-2.5f, 0.3f, -2.0f + 0.45f * i), &zone));
    oil.canLoad = site.pumpCanLoad;
    oil.currentText = Text(s, "PumpCount");
    oil.totalText = Text(s, "PumpTotal");
    return oil;
  }

  static game::RefinedCanGenerator& BuildRefiner(platform::Scene& s, const Site& site, GameObject& refined) {
    GameObject& body = s.CreateObject("Refiner");
    body.transform().SetPosition(kIntakeSpot + Vec3(0.0f, 0.0f, 3.0f));
    auto& station = body.AddComponent<game::RefinedCanGenerator>();
    station.refinedCanPrefab = platform::TemplateRef(refined);
    station.refinedCanPos = Point(s, "Outlet", kIntakeSpot + Vec3(3.0f, 1.0f, 1.0f), &body);
    station.throwPos = Point(s, "Hopper", kIntakeSpot + Vec3(0.0f, 3.0f, 3.0f), &body);
    for (int i = 0; i < site.refinedSlots; ++i)
      station.posRefRefined.emplace_back(
          Point(s, "Out" + std::to_string(i), kPickUpSpot + Vec3(2.5f, 1.13f, -1.0f + 0.45f * i), &body));
    Zone(s, "Intake", "Refiner", kIntakeSpot, &body);
    Zone(s, "PickUp", "PickCansRefiner", kPickUpSpot, &body);
    return station;
  }

  static game::PetrolPumpManager& BuildPetrolPump(platform::Scene& s, const std::string& name,
                                                  const Vec3& spot, int cans) {
    GameObject& zone = Zone(s, name, "PetrolStation", spot, nullptr);
    auto& station = zone.AddComponent<game::PetrolPumpManager>();
    station.startPos = Point(s, "Start", spot + Vec3(2.0f, 2.0f, 0.0f), &zone);
    station.startPos->SetEulerAngles({0.0f, 45.0f, 0.0f});
    station.FinalPos = Point(s, "Final", spot + Vec3(2.5f, 1.0f, 0.5f), &zone);
    station.currentIndex = cans;
    auto& gauge = s.CreateObject("Gauge", &zone).AddComponent<platform::FilledImage>();
    gauge.SetFillAmount(0.0f);
    station.fill = gauge;
    GameObject& hose = s.CreateObject("Hose", &zone);
    station.nozzle = &s.CreateObject("Nozzle", &hose);
    station.reachPos = Point(s, "Reach", spot + Vec3(0.0f, 0.0f, 3.0f), &hose);
    station.nozzleOrigin = Point(s, "Rest", spot, &hose);
    GameObject& tank = s.CreateObject("Tank", &zone);
    tank.AddComponent<platform::MeshRenderer>().SetSharedMaterial(
        std::make_shared<platform::Material>("Tank"));
    station.tankOil = &tank;
    return station;
  }
};

}  // namespace game_testing
