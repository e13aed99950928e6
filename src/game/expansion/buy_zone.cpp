#include "game/expansion/buy_zone.h"

#include "game/core/scene_manager_lookup.h"
#include "game/core/unlock_manager.h"

namespace game {

namespace {
constexpr std::int32_t kThousand = 1000;
}

std::string ShortPrice(std::int32_t price) {
  if (price >= kThousand) return std::to_string(price / kThousand) + "K";
  return std::to_string(price);
}

// Only the fresh label is shortened; once paying starts, the buyer shows the plain remainder.
void Specifications::Start() {
  priceText->text = ShortPrice(price);
}

std::vector<std::string> Specifications::LoadProblems() const {
  std::vector<std::string> problems;
  CheckIdInList(scene(), "currentId", currentId, "unlockObjects", &UnlockManager::unlockObjects, problems);
  return problems;
}

}  // namespace game
