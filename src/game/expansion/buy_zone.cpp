#include "game/expansion/buy_zone.h"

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

}  // namespace game
