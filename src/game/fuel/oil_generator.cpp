#include "game/fuel/oil_generator.h"

#include <algorithm>
#include <string>

#include "game/carrying/label_punch.h"
#include "game/core/game_manager.h"
#include "game/player/player_controller.h"
#include "platform/scene/scene.h"
#include "platform/tweens/easing.h"
#include "platform/tweens/tween_pool.h"

namespace game {

namespace {

// The pump fills to the player's limit, not an assistant's, so that a full pump is one full load.
int PlayerCarryLimit() {
  return GameManager::instance->mainPlayer->Require<PlayerController>().carryLimit;
}

constexpr float kJumpHeight = 1.0f;
constexpr float kJumpSeconds = 0.2f;

}  // namespace

void OilGenerator::Start() {
  // A pump the scene pre-stocks keeps those cans on their slots; the next can goes beside them.
  slots_.Seed(posRefNormal.size(), normalCans);
  totalText->text = "/" + std::to_string(PlayerCarryLimit());
  currentText->text = std::to_string(currentNormal);
  Invoke("LoadNormalCan", kFirstLoadDelay);
}

void OilGenerator::LoadNormalCan() {
  StartRoutine(GeneratNormal());
}

platform::Routine OilGenerator::GeneratNormal() {
  if (!canLoad) co_return;
  while (true) {
    while (HasRoom()) {
      MakeCan();
      co_await platform::WaitSeconds(kCanInterval);
    }
    canLoad = false;
    currentText->transform().SetLocalScale(platform::Vec3(1.0f));
    co_await platform::NextFrame();
    // A carrier that set the flag in that frame wants the pump to go on filling.
    if (!canLoad) co_return;
  }
}

bool OilGenerator::HasRoom() {
  // A slot is free again once its can has left the pump, landed or not. A pump with fewer slots
  // than the carry limit stops when they are full rather than throw a can at a slot it lacks.
  std::erase_if(flying_, [](const platform::Ref<platform::GameObject>& can) { return !can; });
  slots_.Update(posRefNormal.size(), [this](const platform::Ref<platform::GameObject>& can) {
    return std::find(normalCans.begin(), normalCans.end(), can) == normalCans.end() &&
           std::find(flying_.begin(), flying_.end(), can) == flying_.end();
  });
  return currentNormal < PlayerCarryLimit() && slots_.FirstFree().has_value();
}

// The can goes to the lowest free slot: the slot numbered by the count, unless a carrier took a
// landed can while another was in the air, which would put two cans on one slot.
void OilGenerator::MakeCan() {
  const std::size_t slot = *slots_.FirstFree();
  platform::GameObject& can = scene().Instantiate(*normalCanPrefab, normalCanPos->position());
  const platform::Ref<platform::GameObject> made(can);
  slots_.Occupy(slot, made);
  flying_.push_back(made);
  scene().tweens().Jump(can.transform(), posRefNormal[slot]->position(), kJumpSeconds,
                        {.height = kJumpHeight},
                        {.ease = platform::Ease::Linear,
                         .onComplete =
                             [this, made] {
                               std::erase(flying_, made);
                               normalCans.push_back(made);
                             },
                         .owner = this});
  ++currentNormal;
  PunchLabel(scene().tweens(), *currentText);
  currentText->text = std::to_string(currentNormal);
}

}  // namespace game
