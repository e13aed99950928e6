#include "app/sound/sound_cues.h"

#include <algorithm>
#include <cmath>

#include "game/ads/timer_ad.h"
#include "game/carrying/carrier.h"
#include "game/core/game_manager.h"
#include "game/core/ui_manager.h"
#include "game/customers/ai_controller.h"
#include "game/expansion/buy_zone.h"
#include "game/expansion/drill_controller.h"
#include "game/fuel/can_refiner.h"
#include "game/fuel/refined_can_generator.h"
#include "game/player/player_controller.h"
#include "platform/core/transform.h"
#include "platform/services/ads_service.h"

namespace app {
namespace {

using Cans = std::vector<platform::Ref<platform::GameObject>>;

bool Holds(const Cans& cans, const platform::Ref<platform::GameObject>& can) {
  return std::find(cans.begin(), cans.end(), can) != cans.end();
}

// How many of `now` were not in `before`.
int Joined(const Cans& before, const Cans& now) {
  return static_cast<int>(
      std::count_if(now.begin(), now.end(), [&](const auto& can) { return !Holds(before, can); }));
}

// Each can picked sounds a semitone above the one before.
float StackPitch(std::int32_t height) {
  return std::pow(2.0f, static_cast<float>(height) / 12.0f);
}

}  // namespace

const Cans* SoundCues::OutputSeen::cans() const {
  if (const auto* station = refiner.Get()) return &station->refinedCans;
  if (const auto* station = twin.Get()) return &station->refinedCans;
  return nullptr;
}

void SoundCues::Refind(const platform::Scene& scene) {
  carriers_.Refind(scene, &CarrierSeen::carrier);
  carriers_.Done(false);
  outputs_.Refind(scene, &OutputSeen::refiner);
  outputs_.Refind(scene, &OutputSeen::twin);
  outputs_.Done(false);
  cars_.Refind(scene, &CarSeen::car);
  cars_.Done(false);
  rigs_.Refind(scene, &RigSeen::rig);
  rigs_.Done(false);
  // A zone that is no longer live is kept until HearZones has seen it go.
  zones_.Refind(scene, &ZoneSeen::zone);
  zones_.Done(true);
}

void SoundCues::Observe(const platform::Scene& scene, std::vector<HeardCue>& heard) {
  if (pacer_.Look() && pacer_.Changed(scene)) Refind(scene);
  HearCarriers(heard);
  HearOutputs(heard);
  HearCars(heard);
  const bool zonePaid = HearZones(heard);
  HearCash(heard, zonePaid);
  HearDrill();
  HearFlows(heard);
  HearAds(scene, heard);
  first_ = false;
}

// A can that joins the stack was picked. A drop in the count that comes with a refined can leaving
// the list is a can landing on a petrol pump; any other drop is a can sent off at once, thrown into
// the refiner or the trash can.
void SoundCues::HearCarriers(std::vector<HeardCue>& heard) {
  for (CarrierSeen& seen : carriers_) {
    const game::Carrier* carrier = seen.carrier.Get();
    if (!carrier) continue;
    Cans& stack = stack_;
    stack.assign(carrier->stackedNormalCans.begin(), carrier->stackedNormalCans.end());
    stack.insert(stack.end(), carrier->stackedRefinedCans.begin(), carrier->stackedRefinedCans.end());
    if (seen.known) {
      const float gain = seen.isPlayer ? 1.0f : kAssistantGain;
      const int picked = Joined(seen.stack, stack);
      for (int i = 0; i < picked; ++i)
        heard.push_back({Cue::CanPicked, StackPitch(seen.carrying + i), gain, seen.isPlayer});
      const int leftRefined = Joined(carrier->stackedRefinedCans, seen.refined);
      const int dropped = std::max(seen.carrying + picked - carrier->currentCarrying, 0);
      const int placed = std::min(leftRefined, dropped);
      for (int i = 0; i < placed; ++i) heard.push_back({Cue::CanPlaced, 1.0f, gain});
      for (int i = placed; i < dropped; ++i) heard.push_back({Cue::CanThrown, 1.0f, gain});
    } else {
      seen.known = true;
      seen.isPlayer = dynamic_cast<const game::PlayerController*>(carrier) != nullptr;
    }
    std::swap(seen.stack, stack);
    seen.refined = carrier->stackedRefinedCans;
    seen.carrying = carrier->currentCarrying;
  }
}

void SoundCues::HearOutputs(std::vector<HeardCue>& heard) {
  for (OutputSeen& seen : outputs_) {
    const Cans* cans = seen.cans();
    if (!cans) continue;
    if (seen.known) {
      for (int i = Joined(seen.seen, *cans); i > 0; --i) heard.push_back({Cue::RefinedCanOut});
    }
    seen.known = true;
    seen.seen = *cans;
  }
}

// A car that stops is arriving at a pump; its gauge starting to rise is the fuelling.
void SoundCues::HearCars(std::vector<HeardCue>& heard) {
  for (CarSeen& seen : cars_) {
    const game::AI_Controller* car = seen.car.Get();
    if (!car) continue;
    const float gauge = car->fillAmount ? car->fillAmount->fillAmount() : 0.0f;
    const bool filling = gauge > seen.gauge;
    if (seen.known) {
      if (car->isStopped() && !seen.stopped) heard.push_back({Cue::CarArrived});
      if (filling && !seen.filling) heard.push_back({Cue::Fuelling});
    }
    seen.known = true;
    seen.stopped = car->isStopped();
    seen.gauge = gauge;
    seen.filling = filling;
  }
}

// A price that falls is a buy step; a zone paid off goes from the scene as its object opens.
// True when some zone was paid this frame.
bool SoundCues::HearZones(std::vector<HeardCue>& heard) {
  bool paid = false;
  std::erase_if(zones_.seen(), [&](ZoneSeen& seen) {
    const game::Specifications* zone = seen.zone.Get();
    const bool gone =
        !zone || zone->gameObject().isMarkedForDestroy() || !zone->gameObject().activeInHierarchy();
    if (gone) {
      if (seen.known && seen.price <= 0) heard.push_back({Cue::PurchaseDone, 1.0f, 1.0f, true});
      return true;
    }
    if (seen.known && zone->price < seen.price) {
      heard.push_back({Cue::BuyStep});
      paid = true;
    }
    seen.known = true;
    seen.price = zone->price;
    return false;
  });
  return paid;
}

// The balance rises by the bundles collected; it falls either by a buy step or by an upgrade.
void SoundCues::HearCash(std::vector<HeardCue>& heard, bool zonePaid) {
  if (const game::GameManager* manager = game::GameManager::instance.Get(); manager && manager->cashPos) {
    const float height = manager->cashPos->position().y;
    if (!first_ && height > cashPileHeight_) heard.push_back({Cue::CashPaidOut, 1.0f, 1.0f, true});
    cashPileHeight_ = height;
  }
  if (const game::UiManager* ui = game::UiManager::instance.Get()) {
    if (!first_ && ui->cashAmount > balance_) heard.push_back({Cue::CashCollected});
    if (!first_ && ui->cashAmount < balance_ && !zonePaid)
      heard.push_back({Cue::UpgradeBought, 1.0f, 1.0f, true});
    balance_ = ui->cashAmount;
  }
}

// The bit only moves while the player holds on (and for its last short ease after).
void SoundCues::HearDrill() {
  drilling_ = false;
  for (RigSeen& seen : rigs_) {
    const game::DrillController* rig = seen.rig.Get();
    const platform::GameObject* bit = rig ? rig->drill.Get() : nullptr;
    if (!bit || !rig->gameObject().activeInHierarchy()) continue;
    const platform::Vec3 position = bit->transform().position();
    if (seen.known && position != seen.bit) drilling_ = true;
    seen.known = true;
    seen.bit = position;
  }
}

void SoundCues::HearFlows(std::vector<HeardCue>& heard) {
  flows_.Look(first_, [&heard](const platform::GameObject&) {
    heard.push_back({Cue::OilGushing, 1.0f, 1.0f, true});
  });
}

// The ad timer starts over each time it asks for an ad, which shows when one was ready just before.
void SoundCues::HearAds(const platform::Scene& scene, std::vector<HeardCue>& heard) {
  const game::TimerAd* timer = game::TimerAd::instance.Get();
  if (!timer) return;
  if (!first_ && timer->timer > adTimer_ && adReady_) heard.push_back({Cue::AdShown});
  adTimer_ = timer->timer;
  const platform::AdsService* ads = scene.adsService();
  adReady_ = ads && ads->IsInterstitialAvailable();
}

}  // namespace app
