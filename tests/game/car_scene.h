// A straight road along +X for car customers: cars on it, a petrol pump beside it with its "Stop"
// zone on the road and a collider ahead of the stopping place that holds a car there, "UnFill"
// zones, and the cash pile the cars pay onto.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "fuel_fixture.h"
#include "game/core/game_manager.h"
#include "game/customers/ai_controller.h"
#include "game/fuel/petrol_pump_manager.h"
#include "platform/graphics/material.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/navigation/path_follower.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/ui_graphics.h"

namespace testing_support {

class CarScene : public FuelFixture {
 protected:
  static constexpr float kRoadY = 0.5f;
  static constexpr float kMoveSpeed = 6.0f;
  static constexpr float kCashStartY = 0.1f;
  // Half a car's length along the road.
  static constexpr float kHalfLength = 1.8f;

  CarScene() : tankMaterial(std::make_shared<platform::Material>("Tank")) {
    platform::GameObject& bundle = Template("CashStack");
    bundle.tag = "Cash";
    Template("RefinedCan");
    cashPos = &Point("CashPos", {-5.0f, kCashStartY, -8.0f});
    auto& manager = built().CreateObject("GameManager").AddComponent<game::GameManager>();
    manager.cashStack = platform::TemplateRef(bundle);
    manager.cashPos = cashPos;
  }

  // A car whose centre stands at `x` on the road, its +X side ahead, with an empty gauge.
  game::AI_Controller& AddCar(const std::string& name, float x, float gauge = 0.0f) {
    platform::GameObject& car = built().CreateObject(name);
    car.tag = "Car";
    car.transform().SetPosition({x, kRoadY, 0.0f});
    auto& body = car.AddComponent<platform::Rigidbody>();
    body.isKinematic = true;
    body.useGravity = false;
    car.AddComponent<platform::BoxCollider>().SetSize({2 * kHalfLength, 1.4f, 2.2f});
    auto& follower = car.AddComponent<platform::PathFollower>();
    follower.positions = {{-40.0f, kRoadY, 0.0f}, {200.0f, kRoadY, 0.0f}};
    follower.closed = false;
    follower.stopAtEnd = true;
    follower.rotationOffset = {0.0f, -90.0f, 0.0f};
    auto& controller = car.AddComponent<game::AI_Controller>();
    controller.moveSpeed = kMoveSpeed;
    controller.fillAmount = &built().CreateObject(name + "Gauge", &car).AddComponent<platform::FilledImage>();
    controller.fillAmount->SetFillAmount(gauge);
    return controller;
  }

  // A pump whose "Stop" zone begins at `stopX` on the road, with a collider in `triggers` three
  // units past it: near enough for the ray of a car that stopped there, switched off at first.
  game::PetrolPumpManager& AddPump(const std::string& name, float stopX, int id = 0) {
    platform::GameObject& station = built().CreateObject(name);
    station.tag = "PetrolStation";
    station.transform().SetPosition({stopX, 0.0f, -5.0f});
    auto& pump = station.AddComponent<game::PetrolPumpManager>();
    pump.id = id;
    pump.fill = &built().CreateObject(name + "Gauge").AddComponent<platform::FilledImage>();
    pump.fill->SetFillAmount(0.0f);
    platform::GameObject& tank = built().CreateObject(name + "Tank");
    tank.AddComponent<platform::MeshRenderer>().SetSharedMaterial(tankMaterial);
    pump.tankOil = &tank;
    pump.nozzle = &built().CreateObject(name + "Nozzle", &station);
    pump.nozzleOrigin = &built().CreateObject(name + "Rest", &station).transform();
    pump.reachPos = &Point(name + "Reach", {stopX, 0.0f, -2.0f}, &station);
    pump.FinalPos = &Point(name + "Final", {stopX, 0.0f, -6.0f}, &station);

    platform::GameObject& stop = Zone(name + "Stop", "Stop", stopX + 0.5f, &station);
    stop.layer = platform::Layer::IgnoreRaycast;
    platform::GameObject& hold = Zone(name + "Hold", "", stopX + 3.0f, &station);
    auto& holdCollider = *hold.GetComponent<platform::BoxCollider>();
    holdCollider.SetEnabled(false);
    pump.triggers.emplace_back(&holdCollider);
    return pump;
  }

  // A one-unit-deep trigger volume across the road, centred at `x`.
  platform::GameObject& Zone(const std::string& name, const std::string& tag, float x,
                             platform::GameObject* parent = nullptr) {
    platform::GameObject& zone = built().CreateObject(name, parent);
    zone.tag = tag;
    zone.transform().SetPosition({x, kRoadY, 0.0f});
    auto& box = zone.AddComponent<platform::BoxCollider>();
    box.SetSize({1.0f, 3.0f, 4.0f});
    box.SetIsTrigger(true);
    return zone;
  }
  platform::GameObject& UnFillZone(const std::string& name, float x) {
    platform::GameObject& zone = Zone(name, "UnFill", x);
    zone.layer = platform::Layer::IgnoreRaycast;
    return zone;
  }

  // A delivery as a carrier makes it: the gauge and tank rise, and a frame later the can lies on
  // the pump.
  void Deliver(game::PetrolPumpManager& pump) {
    ASSERT_TRUE(pump.BeginPlacingCan(
        &scene().Instantiate(*scene().FindTemplate("RefinedCan"), {0.0f, 0.0f, -6.0f}), 0.0f));
    Frames(1);
  }

  // Runs frames until `done` holds, at most `limit`; how many it took, or -1.
  int FramesUntil(const std::function<bool()>& done, int limit = 600) {
    for (int frame = 1; frame <= limit; ++frame) {
      Frames(1);
      if (done()) return frame;
    }
    return -1;
  }

  static float X(const game::AI_Controller& car) { return car.transform().position().x; }
  static float Speed(const game::AI_Controller& car) {
    return car.gameObject().GetComponent<platform::PathFollower>()->speed;
  }
  static float Gauge(const game::AI_Controller& car) { return car.fillAmount->fillAmount(); }

  platform::MaterialRef tankMaterial;
  platform::Transform* cashPos;
};

}  // namespace testing_support
