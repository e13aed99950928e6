#include "game/fuel/petrol_pump_manager.h"

#include <algorithm>

#include "platform/graphics/material.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/scene/scene.h"
#include "platform/tweens/tween_pool.h"

namespace game {

namespace {

constexpr float kGaugeStep = 0.01f;
constexpr int kGaugeSteps = 10;
constexpr float kTankStep = 0.0003f;
constexpr int kTankRiseSteps = 10;
// One step more than the rise, so every delivered and used can leaves the tank a little lower.
constexpr int kTankFallSteps = 11;
constexpr float kNozzleJumpHeight = 1.0f;
constexpr float kNozzleJumpSeconds = 0.5f;

}  // namespace

void PetrolPumpManager::Start() {
  SetTankLevel(1.0f);
}

void PetrolPumpManager::FillAmount() {
  StartRoutine(Fill());
}
void PetrolPumpManager::DecreaseAmount() {
  StartRoutine(Decrease());
}
void PetrolPumpManager::FillTank() {
  StartRoutine(FillTankFunc());
}
void PetrolPumpManager::DecreaseTank() {
  StartRoutine(DecreaseTankFunc());
}

void PetrolPumpManager::MoveNozzle() {
  JumpNozzle(*reachPos);
}
void PetrolPumpManager::MoveNozzleBack() {
  JumpNozzle(*nozzleOrigin);
}

void PetrolPumpManager::ActivePetrolTrigger() {
  SetTriggers(true);
}
void PetrolPumpManager::InActivePetrolTrigger() {
  SetTriggers(false);
}

bool PetrolPumpManager::BeginPlacingCan(const platform::Ref<platform::GameObject>& can, float flightSeconds) {
  if (currentIndex + CansOnTheirWay() >= kMostCans) return false;
  arriving_.push_back(can);
  isFull = false;
  FillTank();
  FillAmount();
  StartRoutine(TakeIn(can, flightSeconds));
  return true;
}

// The pump's own routine, so the can arrives whatever becomes of the carrier that sent it.
platform::Routine PetrolPumpManager::TakeIn(platform::Ref<platform::GameObject> can, float flightSeconds) {
  co_await platform::WaitSeconds(flightSeconds);
  std::erase(arriving_, can);
  if (!can) co_return;
  scene().tweens().Move(can->transform(), FinalPos->position(), kSlideSeconds);
  ++currentIndex;
  cans.push_back(can);
}

int PetrolPumpManager::CansOnTheirWay() const {
  return static_cast<int>(
      std::count_if(arriving_.begin(), arriving_.end(),
                    [](const platform::Ref<platform::GameObject>& can) { return bool(can); }));
}

platform::Routine PetrolPumpManager::Fill() {
  return StepGauge(kGaugeStep);
}
platform::Routine PetrolPumpManager::Decrease() {
  return StepGauge(-kGaugeStep);
}
// A lower value draws a fuller tank: a delivery lowers the level, a car raises it.
platform::Routine PetrolPumpManager::FillTankFunc() {
  return StepTank(kTankRiseSteps, 1.0f);
}
platform::Routine PetrolPumpManager::DecreaseTankFunc() {
  return StepTank(kTankFallSteps, -1.0f);
}

platform::Routine PetrolPumpManager::StepGauge(float change) {
  for (int step = 0; step < kGaugeSteps; ++step) {
    fill->SetFillAmount(fill->fillAmount() + change);
    co_await platform::WaitSeconds(kStepSeconds);
  }
}

// Each step reads the level that the last step of any routine left, as overlapping routines share it.
platform::Routine PetrolPumpManager::StepTank(int steps, float direction) {
  for (int step = 0; step < steps; ++step) {
    tankOilValue += direction * kTankStep;
    SetTankLevel(TankLevel() - direction * tankOilValue);
    co_await platform::WaitSeconds(kStepSeconds);
  }
}

void PetrolPumpManager::SetTriggers(bool enabled) {
  for (const auto& trigger : triggers) trigger->SetEnabled(enabled);
}

void PetrolPumpManager::JumpNozzle(const platform::Transform& to) {
  scene().tweens().Jump(nozzle->transform(), to.localPosition(), kNozzleJumpSeconds,
                        {.height = kNozzleJumpHeight}, {.local = true, .owner = this});
}

// The level lives on the shared material, so pumps whose tanks share it show one level.
platform::Material& PetrolPumpManager::TankMaterial() const {
  const platform::MaterialRef material = tankOil->Require<platform::MeshRenderer>().sharedMaterial();
  if (!material)
    throw platform::MissingReference("missing reference: the MeshRenderer on " + tankOil->Path() +
                                     " has no material");
  return *material;
}
float PetrolPumpManager::TankLevel() const {
  return TankMaterial().GetFloat(kTankLevel);
}
void PetrolPumpManager::SetTankLevel(float level) {
  TankMaterial().SetFloat(kTankLevel, level);
}

}  // namespace game
