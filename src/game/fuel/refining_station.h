// What the refiner and its keyboard twin share: the refined-can output (cans, outlet, template,
// slots, count) and the refining routine that makes one can, slides it out and jumps it onto the
// lowest free output slot. Each station says only where its cans slide to.
//
// The output keeps its own record of which can sits on which slot, because carriers may take a
// can at any moment of its way out: a can that a carrier holds stays with it (its slot jump is
// skipped and the station's tweens on it stop), a slot is freed when its can leaves the list, and
// `currentRefined`, the number of cans on slots, is recounted from that record after every
// change and at the end of every frame, so that it never leaves the range of the slots. When every
// slot is taken, a new can waits where it slid to (still free to take) and moves onto the first
// slot that frees.
#pragma once

#include <algorithm>
#include <vector>

#include "game/fuel/slot_row.h"
#include "platform/core/component.h"
#include "platform/core/field_flags.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/core/template_ref.h"
#include "platform/core/transform.h"
#include "platform/routines/routine.h"
#include "platform/scene/scene.h"
#include "platform/tweens/easing.h"
#include "platform/tweens/tween_pool.h"

namespace game {

template <class Station>
class RefiningStation : public platform::Behaviour<Station> {
 public:
  static constexpr float kSlideHeight = 1.13f;
  static constexpr float kSlideSeconds = 0.7f;
  static constexpr float kWaitBeforeSlot = 0.5f;
  static constexpr float kSlotJumpHeight = 1.0f;
  static constexpr float kSlotJumpSeconds = 0.4f;
  static constexpr float kStraightenSeconds = 0.2f;

  std::vector<platform::Ref<platform::GameObject>> refinedCans;  // made and not taken, oldest first
  platform::Ref<platform::Transform> refinedCanPos;              // the outlet
  platform::TemplateRef refinedCanPrefab;
  std::vector<platform::Ref<platform::Transform>> posRefRefined;  // output slots, in filling order
  int currentRefined = 0;                                         // cans on slots

  template <class V>
  void OutputFields(V& v) {
    v("refinedCans", refinedCans);
    v("refinedCanPos", refinedCanPos, platform::FieldFlag::Required);
    v("refinedCanPrefab", refinedCanPrefab, platform::FieldFlag::Required);
    v("posRefRefined", posRefRefined, platform::FieldFlag::Required);
    v("currentRefined", currentRefined);
  }

  // One call, one refined can; calls never wait for each other.
  void LoadRefinedCan() { this->StartRoutine(CanRefined()); }

  // An output the scene pre-stocks keeps those cans on their slots, and the count with them.
  void Start() override {
    slots_.Seed(posRefRefined.size(), refinedCans);
    currentRefined = slots_.Occupied();
  }
  void LateUpdate() override { Settle(); }

 protected:
  platform::Routine CanRefined() {
    platform::Scene& scene = this->scene();
    const platform::GameObject& canTemplate = *refinedCanPrefab;
    platform::GameObject& made =
        scene.Instantiate(canTemplate, refinedCanPos->position(), canTemplate.transform().rotation());
    const platform::Ref<platform::GameObject> can(made);
    refinedCans.push_back(can);
    const platform::Vec3 from = made.transform().position();
    Track(can, scene.tweens().Move(made.transform(), static_cast<Station&>(*this).SlideTarget(from),
                                   kSlideSeconds, {.owner = this}));

    co_await platform::WaitSeconds(kWaitBeforeSlot);

    // A can that a carrier took on its way out stays with the carrier.
    if (IsListed(can)) waiting_.push_back(can);
    Settle();
  }

 private:
  struct Flight {
    platform::Ref<platform::GameObject> can;
    platform::TweenHandle tween;
  };

  bool IsListed(const platform::Ref<platform::GameObject>& can) const {
    return can && std::find(refinedCans.begin(), refinedCans.end(), can) != refinedCans.end();
  }

  void Track(const platform::Ref<platform::GameObject>& can, platform::TweenHandle tween) {
    flights_.push_back({can, tween});
  }

  void StopFlights(const platform::Ref<platform::GameObject>& can) {
    platform::TweenPool& tweens = this->scene().tweens();
    std::erase_if(flights_, [&](const Flight& flight) {
      if (flight.can == can) tweens.Kill(flight.tween);
      return flight.can == can || !tweens.IsAlive(flight.tween);
    });
  }

  // The slot jump takes over from whatever is left of the slide, so the can lands on its slot.
  void SendToSlot(const platform::Ref<platform::GameObject>& can, std::size_t slot) {
    StopFlights(can);
    slots_.Occupy(slot, can);
    platform::Transform& moving = can->transform();
    platform::TweenPool& tweens = this->scene().tweens();
    Track(can, tweens.Jump(moving, posRefRefined[slot]->position(), kSlotJumpSeconds,
                           {.height = kSlotJumpHeight}, {.ease = platform::Ease::Linear, .owner = this}));
    Track(can, tweens.Rotate(moving, platform::Vec3(0.0f), kStraightenSeconds, {.owner = this}));
  }

  // Brings the record in line with the list: cans that left it free their slots and lose the
  // station's tweens, waiting cans take the slots that are free, and the count follows.
  void Settle() {
    platform::TweenPool& tweens = this->scene().tweens();
    std::erase_if(flights_, [&](const Flight& flight) {
      const bool gone = !IsListed(flight.can);
      if (gone) tweens.Kill(flight.tween);
      return gone || !tweens.IsAlive(flight.tween);
    });
    slots_.Update(posRefRefined.size(), [&](const auto& can) { return !IsListed(can); });
    std::erase_if(waiting_, [&](const auto& can) { return !IsListed(can); });
    for (auto slot = slots_.FirstFree(); slot && !waiting_.empty(); slot = slots_.FirstFree()) {
      SendToSlot(waiting_.front(), *slot);
      waiting_.erase(waiting_.begin());
    }
    currentRefined = slots_.Occupied();
  }

  SlotRow slots_;
  std::vector<platform::Ref<platform::GameObject>> waiting_;  // slid out, no free slot yet, oldest first
  std::vector<Flight> flights_;                               // the station's tweens on its cans
};

}  // namespace game
