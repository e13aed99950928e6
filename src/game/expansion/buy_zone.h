// A buy zone's terms: what is still to pay, the label that shows it, where the thrown bundles
// land, which of UnlockManager's objects it opens and which zone of its chain comes next. The
// player's Buy routine does the paying; the zone only keeps the account.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/field_flags.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "platform/ui/ui_graphics.h"

namespace game {

// A fresh zone's price, short enough to read from afar: whole thousands as "K", hundreds
// dropped; below a thousand the plain number.
std::string ShortPrice(std::int32_t price);

class Specifications : public platform::Behaviour<Specifications> {
 public:
  static constexpr std::string_view kTypeName = "Specifications";

  std::int32_t price = 0;
  std::int32_t currentId = 0;
  platform::Ref<platform::Text> priceText;
  platform::Ref<platform::Transform> reachPos;
  platform::Ref<platform::GameObject> nextToUnlock;

  template <class V>
  void Fields(V& v) {
    v("price", price, platform::FieldFlag::Required);
    v("currentId", currentId, platform::FieldFlag::Required);
    v("priceText", priceText, platform::FieldFlag::Required);
    v("reachPos", reachPos, platform::FieldFlag::Required);
    v("nextToUnlock", nextToUnlock);
  }

  void Start() override;
  // A zone whose currentId names nothing that UnlockManager holds could never open anything.
  std::vector<std::string> LoadProblems() const override;
};

}  // namespace game
