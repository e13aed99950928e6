#include "game/carrying/carrier.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "game/carrying/label_punch.h"
#include "game/fuel/oil_generator.h"
#include "game/fuel/petrol_pump_manager.h"
#include "game/fuel/refined_can_generator.h"
#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/scene/scene.h"
#include "platform/tweens/easing.h"
#include "platform/tweens/tween_pool.h"

namespace game {

using platform::GameObject;
using platform::Ref;
using platform::Routine;
using platform::Vec3;

namespace {

// A picked can sits across the carrier's back.
constexpr Vec3 kOnStackEuler{0.0f, 90.0f, 0.0f};
constexpr float kPlaceJumpHeight = 1.0f;
constexpr float kDumpJumpHeight = 1.0f;

// A sweep runs from the last index down, over the count it found when it began.
int LastIndex(const std::vector<Ref<GameObject>>& list) {
  return static_cast<int>(list.size()) - 1;
}

}  // namespace

Routine Carrier::PickNormal(Ref<GameObject> zone) {
  while (colliding) {
    const Ref<OilGenerator> pump = zone->Require<OilGenerator>();
    pump->canLoad = false;
    for (int i = LastIndex(pump->normalCans); i >= 0; --i) {
      if (currentCarrying >= carryLimit) continue;
      const Ref<GameObject> can = Pickable(pump->normalCans, i);
      if (!can) continue;
      TakeOntoStack(can, pump->normalCans, stackedNormalCans, true);
      --pump->currentNormal;
      PunchLabel(scene().tweens(), *pump->currentText);
      pump->currentText->text = std::to_string(pump->currentNormal);
      MoveStackAnchor(build().stackStep);
      co_await platform::WaitSeconds(stackSpeed);
    }
    // Once per visit, even when the carrier had no room: the pump fills again behind it.
    if (pickOnce) {
      pickOnce = false;
      pump->canLoad = true;
      pump->LoadNormalCan();
    }
    PassEnded(CarryStop::OilPump);
    co_await platform::NextFrame();
  }
}

Routine Carrier::PickRefined(Ref<GameObject> zone) {
  while (colliding) {
    const Ref<RefinedCanGenerator> station = zone->RequireInParent<RefinedCanGenerator>();
    for (int i = LastIndex(station->refinedCans); i >= 0; --i) {
      if (currentCarrying >= carryLimit) continue;
      const Ref<GameObject> can = Pickable(station->refinedCans, i);
      if (!can) continue;
      TakeOntoStack(can, station->refinedCans, stackedRefinedCans, false);
      --station->currentRefined;
      MoveStackAnchor(build().stackStep);
      co_await platform::WaitSeconds(stackSpeed);
    }
    PassEnded(CarryStop::RefinedOutput);
    co_await platform::NextFrame();
  }
}

Routine Carrier::ThrowCans(Ref<GameObject> zone) {
  while (colliding) {
    // Needed only once a can is thrown: a zone without a station fails there, not before.
    const Ref<RefinedCanGenerator> station = zone->GetComponentInParent<RefinedCanGenerator>();
    for (int i = LastIndex(stackedNormalCans); i >= 0; --i) {
      const Ref<GameObject> can = Unloadable(stackedNormalCans, i);
      if (!can) continue;
      // Read before the can leaves the stack: a zone without its station ends the pass here and
      // the can stays on the carrier instead of hanging where it was let go.
      const Vec3 target = station->throwPos->position();
      SendOff(can, [this, can, station] {
        if (can) scene().Destroy(*can);
        Unlisted(can, stackedNormalCans);
        station->LoadRefinedCan();
      });
      scene().tweens().Jump(can->transform(), target, kThrowSeconds, {.height = build().throwJumpHeight},
                            {.ease = platform::Ease::Linear});
      // The cans left on the stack stay where they are; only the anchor comes down.
      MoveStackAnchor(-build().stackStep);
      CountOneLess();
      ShowCount(false);
      co_await platform::WaitSeconds(kThrowSeconds);
      Land(can);
    }
    PassEnded(CarryStop::Refiner);
    co_await platform::NextFrame();
  }
}

Routine Carrier::PlaceCans(Ref<GameObject> zone) {
  while (colliding) {
    for (int i = LastIndex(stackedRefinedCans); i >= 0; --i) {
      const Ref<GameObject> can = Unloadable(stackedRefinedCans, i);
      if (!can) continue;
      const Ref<PetrolPumpManager> pump = zone->Require<PetrolPumpManager>();
      // The pump counts the cans still on their way to it, so two carriers placing at once never
      // give it a tenth; on a yes it has started its tank and gauge rises and takes the can in.
      if (!pump->BeginPlacingCan(can, kPlaceJumpSeconds)) continue;
      SendOff(can, [this, can] {
        CountOneLess();
        ShowCount(false);
        MoveStackAnchor(-build().stackStep);
        log().Write(kPlacedLine);
        Unlisted(can, stackedRefinedCans);
      });
      platform::TweenPool& tweens = scene().tweens();
      tweens.Jump(can->transform(), pump->startPos->position(), kPlaceJumpSeconds,
                  {.height = kPlaceJumpHeight});
      tweens.Rotate(can->transform(), pump->startPos->eulerAngles(), kPlaceJumpSeconds);
      co_await platform::WaitSeconds(kPlaceJumpSeconds);
      Land(can);
      co_await platform::WaitSeconds(kPlaceSlideSeconds);
    }
    PassEnded(CarryStop::PetrolPump);
    co_await platform::NextFrame();
  }
}

Routine Carrier::Trashcan(Ref<GameObject> zone) {
  // The normal cans go first, then the refined ones; the dump goes on wherever the carrier walks.
  const std::array<CanList*, 2> lists{&stackedNormalCans, &stackedRefinedCans};
  for (CanList* list : lists) {
    const bool refined = list == &stackedRefinedCans;
    for (int i = LastIndex(*list); i >= 0; --i) {
      const Ref<GameObject> can = Unloadable(*list, i);
      if (!can) continue;
      if (refined) ShowCounter();
      SendOff(can, [this, can, list] { Unlisted(can, *list); });
      platform::Scene* site = &scene();
      site->tweens().Jump(can->transform(), zone->transform().position(), kDumpSeconds,
                          {.height = kDumpJumpHeight}, {.onComplete = [site, can] {
                            if (can) site->Destroy(*can);
                          }});
      if (!refined) ShowCounter();
      CountOneLess();
      ShowCount(false);
      MoveStackAnchor(-build().stackStep);
      co_await platform::WaitSeconds(kDumpSeconds);
      Land(can);
    }
  }
  HideCounter();
}

Ref<GameObject> Carrier::Pickable(const CanList& list, int index) {
  // Another carrier at the same station may have taken cans since the sweep began.
  if (index >= static_cast<int>(list.size())) return {};
  return list[static_cast<std::size_t>(index)];
}

Ref<GameObject> Carrier::Unloadable(const CanList& list, int index) const {
  // Another routine of this carrier may have unloaded cans since the sweep began, or still be
  // sending this one off: it leaves the list only when it gets where it goes.
  if (index >= static_cast<int>(list.size())) return {};
  const Ref<GameObject>& can = list[static_cast<std::size_t>(index)];
  if (!can || IsInFlight(can)) return {};
  return can;
}

void Carrier::TakeOntoStack(const Ref<GameObject>& can, CanList& from, CanList& onto, bool punch) {
  ShowCounter();
  platform::Transform& moving = can->transform();
  platform::TweenPool& tweens = scene().tweens();
  moving.SetParent(&transform());
  tweens.Jump(moving, stackPos->localPosition(), stackSpeed, {.height = build().pickJumpHeight},
              {.ease = platform::Ease::Linear, .local = true});
  tweens.Rotate(moving, kOnStackEuler, stackSpeed, {.local = true});
  onto.push_back(can);
  std::erase(from, can);
  ++currentCarrying;
  ShowCount(punch);
}

void Carrier::OnDisable() {
  // The routines that would have landed these cans have just ended with the carrier.
  while (!inFlight_.list.empty()) Land(inFlight_.list.front().can);
}

void Carrier::SendOff(const Ref<GameObject>& can, Landing land) {
  can->transform().SetParent(nullptr);
  inFlight_.list.push_back({can, std::move(land)});
}

void Carrier::Land(const Ref<GameObject>& can) {
  auto& flights = inFlight_.list;
  const auto flight =
      std::find_if(flights.begin(), flights.end(), [&can](const Flight& f) { return f.can == can; });
  if (flight == flights.end()) return;
  const Landing land = std::move(flight->land);
  flights.erase(flight);
  land();
}

void Carrier::Unlisted(const Ref<GameObject>& can, CanList& list) {
  std::erase(list, can);
}

void Carrier::CountOneLess() {
  currentCarrying = std::max(currentCarrying - 1, 0);
}

void Carrier::MoveStackAnchor(float rise) {
  stackPos->SetLocalPosition(stackPos->localPosition() + Vec3(0.0f, rise, 0.0f));
}

bool Carrier::IsInFlight(const Ref<GameObject>& can) const {
  return std::any_of(inFlight_.list.begin(), inFlight_.list.end(),
                     [&can](const Flight& flight) { return flight.can == can; });
}

}  // namespace game
