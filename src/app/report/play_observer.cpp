// The observer reads the stations' own lists each frame: a can is where the list that holds it says,
// and when a can is gone the list it was last on tells what became of it (a car used it, the refiner
// took it, the trash can had it).
#include "app/report/play_observer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "app/autoplay/auto_player.h"
#include "app/autoplay/site_roles.h"
#include "game/carrying/carrier.h"
#include "game/core/npc_manager.h"
#include "game/core/tags.h"
#include "game/core/ui_manager.h"
#include "game/core/unlock_manager.h"
#include "game/expansion/buy_zone.h"
#include "game/expansion/drill_controller.h"
#include "game/fuel/oil_generator.h"
#include "game/fuel/petrol_pump_manager.h"
#include "game/fuel/refined_can_generator.h"
#include "game/player/player_controller.h"
#include "game/staff/assistant_controller.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision_shapes.h"
#include "platform/ui/button.h"

namespace app {
namespace {

// Game time adds up frame lengths in floats: after many frames it stands a little past a round figure.
constexpr double kTimeSlack = 1e-3;

// The one button of the panel that sells nothing.
constexpr std::string_view kClosePanel = "CloseUpgradePanel";

// Every object, shown or not, depth first.
template <class Visit>
void ForEachObject(platform::GameObject& object, Visit& visit) {
  visit(object);
  for (std::size_t i = 0; i < object.transform().childCount(); ++i)
    ForEachObject(object.transform().GetChild(i)->gameObject(), visit);
}

template <class Visit>
void ForEachObject(const platform::Scene& scene, Visit visit) {
  for (platform::GameObject* root : scene.Roots()) ForEachObject(*root, visit);
}

template <class T>
bool Gone(const platform::Ref<T>& ref) {
  const T* object = ref.Get();
  if (!object) return true;
  if constexpr (std::is_same_v<T, platform::GameObject>) {
    return object->isMarkedForDestroy();
  } else {
    return object->gameObject().isMarkedForDestroy();
  }
}

// Bundles of cash come and go all the time, and none is a can, a station or a carrier, nor holds one.
bool MayBearOnCans(const platform::GameObject& object) {
  return object.tag != game::tags::kCash;
}

// Handles are equal when their bits are: a whole list compares at once.
bool SameHandles(const std::vector<platform::Ref<platform::GameObject>>& list,
                 const platform::Ref<platform::GameObject>* seen) {
  static_assert(std::has_unique_object_representations_v<platform::Ref<platform::GameObject>>);
  return list.empty() || std::memcmp(list.data(), seen, list.size() * sizeof(*seen)) == 0;
}

template <class T>
bool IsLive(const platform::Ref<T>& ref) {
  const T* component = ref.Get();
  return component && component->gameObject().isLive();
}

}  // namespace

std::optional<double> PlayRecord::FirstOf(MilestoneKind kind) const {
  for (const Milestone& milestone : milestones)
    if (milestone.kind == kind) return milestone.time;
  return std::nullopt;
}

PlayObserver::PlayObserver(platform::Scene& scene) {
  record_.losses.bundleValue = game::UiManager::kBundleValue;
  ForEachObject(scene, [&](platform::GameObject& object) {
    if (auto* pump = object.GetComponent<game::OilGenerator>()) oilPumps_.emplace_back(pump);
    if (auto* refiner = object.GetComponent<game::RefinedCanGenerator>()) refiners_.emplace_back(refiner);
    if (auto* pump = object.GetComponent<game::PetrolPumpManager>()) {
      petrolPumps_.emplace_back(pump);
      record_.petrolPumps.push_back(object.name);
    }
    if (auto* player = object.GetComponent<game::PlayerController>()) carriers_.emplace_back(player);
    // Hired at the desk or bought with a station: every assistant carries cans.
    if (auto* assistant = object.GetComponent<game::AssistantController>()) carriers_.emplace_back(assistant);
    if (auto* terms = object.GetComponent<game::Specifications>())
      zones_.push_back({terms, object.name, terms->price, false});
    if (auto* rig = object.GetComponent<game::DrillController>()) rigs_.push_back({rig, object.name, false});
    if (object.tag == game::tags::kDrillArea) drillSites_.push_back({object, object.name, false});
    if (object.tag == game::tags::kTrashcan)
      for (const platform::Collider* collider : object.GetComponents<platform::Collider>())
        trashCans_.push_back(platform::BoundsOf(collider->WorldShape()));
    if (auto* button = object.GetComponent<platform::Button>()) {
      for (const platform::ButtonBinding& binding : button->bindings()) {
        offeredUpgrades_.push_back(binding.operation);
        button->AddListener(
            [clicks = clicks_, operation = binding.operation] { clicks->push_back(operation); });
      }
    }
  });
  carsServed_.assign(petrolPumps_.size(), 0);
  // The desk's hires, hidden until hired.
  if (const game::NPC_Manager* staff = game::NPC_Manager::instance.Get())
    for (const platform::Ref<platform::GameObject>& assistant : {staff->assistant, staff->secondAssistant})
      if (const platform::GameObject* object = assistant.Get())
        assistants_.push_back({assistant, object->name, object->activeSelf()});
  if (const game::UnlockManager* unlocks = game::UnlockManager::instance.Get())
    for (const platform::Ref<platform::GameObject>& object : unlocks->unlockObjects)
      if (object.Get()) unlockables_.push_back({object, object->name, object->activeInHierarchy()});
}

void PlayObserver::Note(double time, MilestoneKind kind, std::string name) {
  record_.milestones.push_back({time, kind, std::move(name)});
}

void PlayObserver::AfterFrame(const platform::Scene& scene, float logicMilliseconds) {
  const double now = scene.time().time;
  now_ = now;
  record_.frameMilliseconds.push_back(logicMilliseconds);
  WatchBalance(now);
  TrackCans(scene, now);
  WatchPurchasesAndUnlocks(now);
  WatchChain(now);
  if (now + 1e-9 >= nextSample_) {
    Sample(scene, now);
    nextSample_ += 1.0;
  }
}

void PlayObserver::WatchBalance(double now) {
  const game::UiManager* ui = game::UiManager::instance.Get();
  if (!ui) return;
  if (balanceKnown_ && ui->cashAmount > balance_) {
    const auto minute = static_cast<std::size_t>(std::max(0.0, (now - kTimeSlack) / 60.0));
    if (record_.incomePerMinute.size() <= minute) record_.incomePerMinute.resize(minute + 1, 0);
    record_.incomePerMinute[minute] += ui->cashAmount - balance_;
    collected_ += ui->cashAmount - balance_;
    if (!record_.FirstOf(MilestoneKind::FirstBundle))
      Note(now, MilestoneKind::FirstBundle, "first bundle collected");
  }
  balance_ = ui->cashAmount;
  balanceKnown_ = true;
}

void PlayObserver::See(platform::GameObject& can, Where where, int pump) {
  const std::uint32_t index = can.HandleIndex();
  if (index >= trackOfHandle_.size()) trackOfHandle_.resize(index + 1, 0);
  std::uint32_t& slot = trackOfHandle_[index];
  if (slot == 0 || cans_[slot - 1].handleGeneration != can.HandleGeneration()) {
    cans_.push_back({.can = platform::Ref<platform::GameObject>(can),
                     .handleIndex = index,
                     .handleGeneration = can.HandleGeneration()});
    slot = static_cast<std::uint32_t>(cans_.size());
  }
  CanTrack& track = cans_[slot - 1];
  track.where = where;
  track.pump = pump;
  track.seenInFrame = frame_;
}

template <class Visit>
void PlayObserver::ForEachCanList(Visit&& visit) const {
  for (const auto& pump : oilPumps_)
    if (const auto* station = pump.Get()) visit(station->normalCans);
  for (const auto& refiner : refiners_)
    if (const auto* station = refiner.Get()) visit(station->refinedCans);
  for (const auto& pump : petrolPumps_)
    if (const auto* station = pump.Get()) visit(station->cans);
  for (const auto& ref : carriers_) {
    if (const game::Carrier* carrier = ref.Get()) {
      visit(carrier->stackedNormalCans);
      visit(carrier->stackedRefinedCans);
    }
  }
}

bool PlayObserver::ListsChanged() {
  using List = std::vector<platform::Ref<platform::GameObject>>;
  std::size_t list = 0;
  std::size_t at = 0;
  bool changed = false;
  ForEachCanList([&](const List& cans) {
    changed = changed || list >= listSizesSeen_.size() || listSizesSeen_[list] != cans.size() ||
              !SameHandles(cans, listsSeen_.data() + at);
    at += cans.size();
    ++list;
  });
  changed = changed || list != listSizesSeen_.size();
  if (!changed) return false;
  listsSeen_.clear();
  listSizesSeen_.clear();
  ForEachCanList([&](const List& cans) {
    listsSeen_.insert(listsSeen_.end(), cans.begin(), cans.end());
    listSizesSeen_.push_back(cans.size());
  });
  return true;
}

void PlayObserver::TrackCans(const platform::Scene& scene, double now) {
  ++frame_;
  // Where a can is follows from the lists that hold it, whether it is live and whom it hangs on;
  // with none of these changed since the last frame, only the cans in flight or on no list move on.
  const bool listsChanged = ListsChanged();
  const std::uint64_t stamp = scene.structureStampOf(&MayBearOnCans);
  if (!listsChanged && stamp == trackedStamp_) {
    FollowLooseCans(now);
    return;
  }
  trackedStamp_ = stamp;
  looseCans_.clear();
  const auto seeAll = [&](const auto& list, Where where, int pump) {
    for (const platform::Ref<platform::GameObject>& ref : list)
      if (platform::GameObject* can = ref.Get(); can && !can->isMarkedForDestroy()) See(*can, where, pump);
  };
  for (const auto& pump : oilPumps_)
    if (IsLive(pump)) seeAll(pump->normalCans, Where::OilPump, -1);
  for (const auto& refiner : refiners_)
    if (IsLive(refiner)) seeAll(refiner->refinedCans, Where::Bench, -1);
  for (std::size_t i = 0; i < petrolPumps_.size(); ++i)
    if (IsLive(petrolPumps_[i])) seeAll(petrolPumps_[i]->cans, Where::PetrolPump, static_cast<int>(i));
  for (const auto& ref : carriers_) {
    const game::Carrier* carrier = ref.Get();
    if (!carrier || !carrier->gameObject().isLive()) continue;
    const platform::Transform& back = carrier->transform();
    for (const auto* list : {&carrier->stackedNormalCans, &carrier->stackedRefinedCans}) {
      const bool normal = list == &carrier->stackedNormalCans;
      for (const platform::Ref<platform::GameObject>& held : *list) {
        platform::GameObject* can = held.Get();
        if (!can || can->isMarkedForDestroy()) continue;
        // A can off the carrier's back is on its way to the refiner or a pump.
        const Where where = can->transform().IsChildOf(back) ? Where::Carried
                            : normal                         ? Where::Thrown
                                                             : Where::PetrolPump;
        See(*can, where, -1);
      }
    }
  }

  for (std::size_t i = 0; i < cans_.size();) {
    CanTrack& track = cans_[i];
    const platform::GameObject* can = track.can.Get();
    if (!can || can->isMarkedForDestroy()) {
      CanGone(track);
      Forget(i);  // the last track takes its place and is looked at next
      continue;
    }
    // Only a can on its way somewhere may end in the trash: its last position tells.
    if (track.where == Where::Nowhere || !can->transform().parent())
      track.lastPosition = can->transform().position();
    if (track.seenInFrame != frame_) {
      if (track.where != Where::Nowhere) {
        track.where = Where::Nowhere;
        track.nowhereSince = now;
      } else if (!track.stranded && now - track.nowhereSince > kStrandedSeconds) {
        track.stranded = true;
        ++record_.losses.cansStranded;
      }
    } else if (track.stranded) {
      // It made it after all.
      track.stranded = false;
      --record_.losses.cansStranded;
    }
    if (track.where == Where::Nowhere || !can->transform().parent()) looseCans_.push_back(i);
    ++i;
  }
}

void PlayObserver::FollowLooseCans(double now) {
  for (const std::size_t i : looseCans_) {
    CanTrack& track = cans_[i];
    track.lastPosition = track.can->transform().position();
    if (track.where == Where::Nowhere && !track.stranded && now - track.nowhereSince > kStrandedSeconds) {
      track.stranded = true;
      ++record_.losses.cansStranded;
    }
  }
}

void PlayObserver::Forget(std::size_t track) {
  const auto place = [](std::size_t i) { return static_cast<std::uint32_t>(i + 1); };
  const auto forget = [&](std::size_t i, std::uint32_t now) {
    std::uint32_t& slot = trackOfHandle_[cans_[i].handleIndex];
    if (slot == place(i)) slot = now;
  };
  forget(track, 0);
  const std::size_t last = cans_.size() - 1;
  if (track != last) {
    forget(last, place(track));
    cans_[track] = std::move(cans_[last]);
  }
  cans_.pop_back();
}

bool PlayObserver::NearTrash(const platform::Vec3& position) const {
  return std::any_of(trashCans_.begin(), trashCans_.end(), [&](const platform::Aabb& bounds) {
    return bounds.Expanded(1.0f).Overlaps({position, position});
  });
}

void PlayObserver::CanGone(const CanTrack& can) {
  if (NearTrash(can.lastPosition)) {
    ++record_.losses.cansTrashed;
    if (can.stranded) --record_.losses.cansStranded;
    return;
  }
  if (can.where == Where::PetrolPump && can.pump >= 0) {
    ++carsServed_[static_cast<std::size_t>(can.pump)];
    if (!record_.FirstOf(MilestoneKind::FirstSale)) Note(now_, MilestoneKind::FirstSale, "first sale");
  }
}

void PlayObserver::WatchPurchasesAndUnlocks(double now) {
  for (std::string& operation : *clicks_) {
    if (operation == kClosePanel) continue;
    record_.purchases.push_back({now, operation, game::UiManager::kUpgradePrice});
    Note(now, MilestoneKind::Purchase, operation);
    if (std::find(clickedUpgrades_.begin(), clickedUpgrades_.end(), operation) == clickedUpgrades_.end())
      clickedUpgrades_.push_back(std::move(operation));
  }
  clicks_->clear();
  for (ZoneTrack& zone : zones_) {
    if (!zone.bought && Gone(zone.terms)) {
      zone.bought = true;
      record_.purchases.push_back({now, zone.name, zone.price});
      Note(now, MilestoneKind::Purchase, zone.name);
    }
  }
  for (ObjectTrack& object : unlockables_) {
    if (!object.reached && object.object.Get() && object.object->activeInHierarchy()) {
      object.reached = true;
      Note(now, MilestoneKind::Unlock, object.name);
    }
  }
  for (ObjectTrack& assistant : assistants_) {
    if (!assistant.reached && assistant.object.Get() && assistant.object->activeSelf()) {
      assistant.reached = true;
      Note(now, MilestoneKind::Hire, assistant.name);
    }
  }
  for (ObjectTrack& site : drillSites_) {
    if (!site.reached && Gone(site.object)) {
      site.reached = true;
      Note(now, MilestoneKind::DrillStarted, site.name);
    }
  }
  for (RigTrack& rig : rigs_) {
    if (!rig.drilled && rig.rig.Get() && !rig.rig->isCanDrill()) {
      rig.drilled = true;
      Note(now, MilestoneKind::Drilled, rig.name);
    }
  }
}

void PlayObserver::WatchChain(double now) {
  // Every step of the chain is noted as a milestone when it is seen: with none noted since the
  // last look, the chain stands as it stood.
  if (chainComplete_ || record_.milestones.size() == milestonesAtChainLook_) return;
  milestonesAtChainLook_ = record_.milestones.size();
  const auto reached = [](const auto& list) {
    return std::all_of(list.begin(), list.end(), [](const auto& entry) { return entry.reached; });
  };
  const bool zonesBought =
      std::all_of(zones_.begin(), zones_.end(), [](const ZoneTrack& z) { return z.bought; });
  const bool rigsDrilled =
      std::all_of(rigs_.begin(), rigs_.end(), [](const RigTrack& r) { return r.drilled; });
  const bool upgradesBought = std::all_of(
      AutoPlayer::UpgradeOrder().begin(), AutoPlayer::UpgradeOrder().end(), [&](std::string_view op) {
        return !Offered(op) ||
               std::find(clickedUpgrades_.begin(), clickedUpgrades_.end(), op) != clickedUpgrades_.end();
      });
  if (zonesBought && rigsDrilled && upgradesBought && reached(unlockables_) && reached(assistants_) &&
      reached(drillSites_)) {
    chainComplete_ = true;
    Note(now, MilestoneKind::ChainComplete, "every unlock reached");
  }
}

std::optional<std::int32_t> PlayObserver::CheapestOffer() const {
  std::optional<std::int32_t> cheapest;
  const auto offer = [&](std::int32_t price) { cheapest = cheapest ? std::min(*cheapest, price) : price; };
  for (const ZoneTrack& zone : zones_)
    if (!zone.bought && IsLive(zone.terms)) offer(zone.terms->price);
  for (const ObjectTrack& site : drillSites_)
    if (!site.reached && site.object.Get() && site.object->isLive()) offer(0);
  for (const std::string_view operation : AutoPlayer::UpgradeOrder())
    if (Offered(operation) &&
        std::find(clickedUpgrades_.begin(), clickedUpgrades_.end(), operation) == clickedUpgrades_.end())
      offer(game::UiManager::kUpgradePrice);
  return cheapest;
}

bool PlayObserver::Offered(std::string_view operation) const {
  return std::find(offeredUpgrades_.begin(), offeredUpgrades_.end(), operation) != offeredUpgrades_.end();
}

void PlayObserver::Sample(const platform::Scene& scene, double now) {
  PlaySample sample;
  sample.time = now;
  sample.balance = balance_;
  sample.collected = collected_;
  sample.cheapestOffer = CheapestOffer();
  sample.carsServed = carsServed_;
  for (const auto& pump : oilPumps_)
    if (IsLive(pump)) sample.cans.atOilPumps += pump->currentNormal;
  for (const CanTrack& can : cans_) {
    switch (can.where) {
      case Where::Carried:
        ++sample.cans.carried;
        break;
      case Where::Thrown:
        ++sample.cans.atRefiner;
        break;
      case Where::Bench:
        ++sample.cans.onBench;
        break;
      case Where::PetrolPump:
        ++sample.cans.onPetrolPumps;
        break;
      default:
        break;
    }
  }
  record_.samples.push_back(std::move(sample));
  // Bundles on the ground, by when they were first seen.
  for (const CashBundle& bundle : bundleReader_.ReadNow(scene).cash)
    bundlesSeen_.emplace(Key{bundle.object->HandleIndex(), bundle.object->HandleGeneration()}, now);
}

PlayRecord PlayObserver::Finish(const platform::Scene& scene) {
  const double now = scene.time().time;
  if (record_.samples.empty() || record_.samples.back().time < now) Sample(scene, now);
  record_.seconds = now;
  record_.balanceFinal = balance_;
  if (const game::SiteProgress* progress = game::SiteProgress::instance.Get())
    record_.progress = progress->Counts();
  record_.incomePerMinute.resize(static_cast<std::size_t>(std::ceil((now - kTimeSlack) / 60.0)), 0);
  const SiteRoles roles = ReadSiteRoles(scene);
  const float reach = roles.player ? ReachHeight(*roles.player) : 2.0f;
  for (const CashBundle& bundle : roles.cash) {
    const auto seen = bundlesSeen_.find({bundle.object->HandleIndex(), bundle.object->HandleGeneration()});
    if (bundle.bounds.min.y >= reach)
      ++record_.losses.bundlesOutOfReach;
    else if (seen != bundlesSeen_.end() && now - seen->second > kUncollectedSeconds)
      ++record_.losses.bundlesNeverCollected;
    else
      ++record_.losses.bundlesLeftFresh;
  }
  return record_;
}

}  // namespace app
