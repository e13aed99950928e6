#include "game/core/game_manager.h"

#include <algorithm>

namespace game {

void GameManager::Start() {
  if (cashPos) cashPosFloor = cashPos->position().y;
}

void GameManager::RaiseCashPos() {
  platform::Vec3 p = cashPos->position();
  cashPos->SetPosition({p.x, p.y + kRaiseStep, p.z});
}

void GameManager::DecreaseCashPos() {
  platform::Vec3 p = cashPos->position();
  cashPos->SetPosition({p.x, std::max(p.y - kDecreaseStep, cashPosFloor), p.z});
}

}  // namespace game
