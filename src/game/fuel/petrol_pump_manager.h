// The petrol pump: keeps the refined cans delivered to it, and shows them in three ways that move
// in small timed steps: its gauge (0.1 a can), the level of its tank, and a nozzle that jumps to a
// car that stops and back when the car has paid. It also switches a set of colliders for the cars.
#pragma once

#include <string_view>
#include <vector>

#include "platform/collider.h"
#include "platform/component.h"
#include "platform/field_flags.h"
#include "platform/game_object.h"
#include "platform/material.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "platform/transform.h"
#include "platform/ui_graphics.h"

namespace game {

class PetrolPumpManager : public platform::Behaviour<PetrolPumpManager> {
 public:
  static constexpr std::string_view kTypeName = "PetrolPumpManager";
  static constexpr std::string_view kTankLevel = "_FillAmount";
  // Cans a pump holds at most; carriers place while `currentIndex` is below it.
  static constexpr int kMostCans = 9;
  static constexpr float kStepSeconds = 0.01f;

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

  // Placing a can takes 0.3 s from its start to the moment it counts in `currentIndex`. Two
  // carriers placing at once would both see room for the ninth can, so a carrier asks here when
  // it begins: the pump counts the cans on their way to it, and on a yes it has already cleared
  // `isFull` and started its tank and gauge rises for the can. `CanPlaced` then counts the can
  // on the pump and lists it.
  bool BeginPlacingCan();
  void CanPlaced(const platform::Ref<platform::GameObject>& can);

 private:
  platform::Routine Fill();
  platform::Routine Decrease();
  platform::Routine FillTankFunc();
  platform::Routine DecreaseTankFunc();
  platform::Routine StepGauge(float change);
  platform::Routine StepTank(int steps, float stepChange);
  void SetTriggers(bool enabled);
  void JumpNozzle(const platform::Transform& to);
  platform::Material& TankMaterial() const;
  float TankLevel() const;
  void SetTankLevel(float level);

  int placing_ = 0;  // cans begun and not yet counted
};

}  // namespace game
