// A station's row of slots and the can that rests on, or is on its way to, each of them. A new
// can goes to the lowest free slot, so two cans never share one and nothing is sent past the end
// of the row, however carriers take cans meanwhile. The station says when a can has left it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/ref.h"

namespace game {

class SlotRow {
 public:
  // Frees the slot of every can for which `hasLeft` is true; a destroyed can has always left.
  template <class HasLeft>
  void Update(std::size_t slotCount, HasLeft&& hasLeft) {
    cans_.resize(slotCount);
    for (auto& can : cans_)
      if (!can || hasLeft(can)) can.Reset();
  }

  // The cans a scene put on the row before play, listed in slot order: listed can k rests on slot k.
  void Seed(std::size_t slotCount, const std::vector<platform::Ref<platform::GameObject>>& listed) {
    cans_.assign(slotCount, {});
    std::copy_n(listed.begin(), std::min(listed.size(), slotCount), cans_.begin());
  }

  std::optional<std::size_t> FirstFree() const {
    const auto free =
        std::find_if(cans_.begin(), cans_.end(), [](const auto& can) { return !can.IsAlive(); });
    if (free == cans_.end()) return std::nullopt;
    return static_cast<std::size_t>(free - cans_.begin());
  }
  void Occupy(std::size_t slot, const platform::Ref<platform::GameObject>& can) { cans_.at(slot) = can; }
  int Occupied() const {
    return static_cast<int>(
        std::count_if(cans_.begin(), cans_.end(), [](const auto& can) { return can.IsAlive(); }));
  }

 private:
  std::vector<platform::Ref<platform::GameObject>> cans_;
};

}  // namespace game
