// The petrol pump: keeps the refined cans delivered to it, and shows them in three ways that move
// in small timed steps: its gauge (0.1 a can), the level of its tank, and a nozzle that jumps to a
// car that stops and back when the car has paid. It also switches a set of colliders for the cars.
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/field_flags.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "platform/graphics/material.h"
#include "platform/physics/collider.h"
#include "platform/routines/routine.h"
#include "platform/ui/ui_graphics.h"

namespace game {

class PetrolPumpManager : public platform::Behaviour<PetrolPumpManager> {
 public:
  static constexpr std::string_view kTypeName = "PetrolPumpManager";
  static constexpr std::string_view kTankLevel = "_FillAmount";
  // Cans a pump holds at most; carriers place while `currentIndex` is below it.
  static constexpr int kMostCans = 9;
  static constexpr float kStepSeconds = 0.01f;
  // A can that has landed on `startPos` slides to `FinalPos` in this time.
  static constexpr float kSlideSeconds = 0.5f;

  std::vector<platform::Ref<platform::GameObject>> cans;  // delivered and not used, oldest first
  std::vector<platform::Ref<platform::Transform>> Positions;
  platform::Ref<platform::Transform> startPos;  // where a delivered can lands first
  platform::Ref<platform::Transform> FinalPos;  // where it then rests
  int currentIndex = 0;                         // cans on the pump
  bool isFull = false;
  platform::Ref<platform::FilledImage> fill;  // the pump gauge
  platform::Ref<platform::GameObject> nozzle;
  platform::Ref<platform::Transform> reachPos;      // the nozzle at a car, as a local position
  platform::Ref<platform::Transform> nozzleOrigin;  // the nozzle at rest, as a local position
  platform::Ref<platform::GameObject> tankOil;      // its renderer's shared material shows the level
  float tankOilValue = 0.0f;                        // the running step of the tank level
  bool isFree = false;
  int id = 0;
  std::vector<platform::Ref<platform::Collider>> triggers;

  template <class V>
  void Fields(V& v) {
    v("cans", cans);
    v("Positions", Positions);
    v("startPos", startPos, platform::FieldFlag::Required);
    v("FinalPos", FinalPos, platform::FieldFlag::Required);
    v("currentIndex", currentIndex);
    v("isFull", isFull);
    v("fill", fill, platform::FieldFlag::Required);
    v("nozzle", nozzle, platform::FieldFlag::Required);
    v("reachPos", reachPos, platform::FieldFlag::Required);
    v("nozzleOrigin", nozzleOrigin, platform::FieldFlag::Required);
    v("tankOil", tankOil, platform::FieldFlag::Required);
    v("tankOilValue", tankOilValue);
    v("isFree", isFree);
    v("id", id);
    v("triggers", triggers);
  }
  template <class V>
  static void Operations(V& v) {
    v("FillAmount", &PetrolPumpManager::FillAmount);
    v("DecreaseAmount", &PetrolPumpManager::DecreaseAmount);
    v("FillTank", &PetrolPumpManager::FillTank);
    v("DecreaseTank", &PetrolPumpManager::DecreaseTank);
    v("MoveNozzle", &PetrolPumpManager::MoveNozzle);
    v("MoveNozzleBack", &PetrolPumpManager::MoveNozzleBack);
    v("ActivePetrolTrigger", &PetrolPumpManager::ActivePetrolTrigger);
    v("InActivePetrolTrigger", &PetrolPumpManager::InActivePetrolTrigger);
  }

  void Start() override;

  void FillAmount();
  void DecreaseAmount();
  void FillTank();
  void DecreaseTank();
  void MoveNozzle();
  void MoveNozzleBack();
  void ActivePetrolTrigger();
  void InActivePetrolTrigger();

  // A carrier asks here before it sends a can off to the pump. The can lands on `startPos`
  // `flightSeconds` later and only then counts in `currentIndex`, so the pump keeps a place for
  // every can on its way, or two carriers placing at once would both see room for the ninth. On a
  // yes it has cleared `isFull` and started its tank and gauge rises for the can, and it takes the
  // can in itself when it lands (slides it to `FinalPos`, counts and lists it): a carrier that is
  // destroyed while its can flies neither strands the place nor loses the can. A can that is
  // destroyed on its way gives its place back at once.
  bool BeginPlacingCan(const platform::Ref<platform::GameObject>& can, float flightSeconds);

 private:
  platform::Routine Fill();
  platform::Routine Decrease();
  platform::Routine FillTankFunc();
  platform::Routine DecreaseTankFunc();
  platform::Routine StepGauge(float change);
  platform::Routine StepTank(int steps, float direction);
  platform::Routine TakeIn(platform::Ref<platform::GameObject> can, float flightSeconds);
  int CansOnTheirWay() const;
  void SetTriggers(bool enabled);
  void JumpNozzle(const platform::Transform& to);
  platform::Material& TankMaterial() const;
  float TankLevel() const;
  void SetTankLevel(float level);

  std::vector<platform::Ref<platform::GameObject>> arriving_;  // cans begun and not yet counted
};

}  // namespace game
