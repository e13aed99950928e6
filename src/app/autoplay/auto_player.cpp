// The autoplayer's errands: each frame it finishes the one under way or picks the next, then steers
// the worker along a planned route into the errand's zone and waits there while the zone's work runs.
#include "app/autoplay/auto_player.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/core/ui_manager.h"
#include "game/expansion/buy_zone.h"
#include "game/fuel/oil_generator.h"
#include "game/fuel/petrol_pump_manager.h"
#include "game/fuel/refined_can_generator.h"
#include "game/player/player_controller.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision_shapes.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_element.h"

namespace app {
namespace {

constexpr std::string_view kClose = "CloseUpgradePanel";
// How far inside a zone the worker's middle stands, and how near a corner of the route counts as reached.
constexpr float kZoneMargin = 0.45f;
constexpr float kCornerReached = 0.25f;
constexpr float kBundleReached = 0.3f;
// The panel grows open in 0.3 s; its buttons are pressed where they are drawn once it is full size.
constexpr double kPanelSettle = 0.5;
constexpr double kClickCheck = 0.2;
constexpr int kClickTries = 3;
// A worker that has not moved this far in a second is stuck against something.
constexpr float kProgress = 0.3f;
constexpr double kStuckSeconds = 1.0;
constexpr double kReplanSeconds = 2.0;
constexpr double kSidestepSeconds = 0.4;
// No errand takes longer; past it the next one is chosen afresh.
constexpr double kGiveUpSeconds = 45.0;
// Waiting at a station ends once nothing has moved onto or off the stack for this long.
constexpr double kSettleSeconds = 0.4;
// A pile this tall is collected before anything else: the ones placed on top would soon be out of reach.
constexpr int kTallPile = 6;
// A drill site's entry moves the worker onto the rig: hands off the stick meanwhile.
constexpr double kDrillHandOver = 1.0;

float Distance(platform::Vec2 a, platform::Vec2 b) {
  return glm::length(a - b);
}

template <class T>
bool Contains(const std::vector<T>& list, std::string_view value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// The worker's round body, with a little room to spare round corners.
float WalkerRadius(const game::PlayerController& player) {
  const auto* body = player.gameObject().GetComponent<platform::CapsuleCollider>();
  return (body ? body->radius() : 0.35f) + 0.05f;
}

// The zone of an entry of any of the roles' lists.
Zone ZoneOf(const Zone& zone) {
  return zone;
}
Zone ZoneOf(const CashBundle& bundle) {
  return {bundle.object, bundle.bounds};
}
template <class Entry>
Zone ZoneOf(const Entry& entry) {
  return entry.zone;
}

template <class Station>
const StationZone<Station>* StationOf(const std::vector<StationZone<Station>>& stations,
                                      const platform::GameObject* zone) {
  for (const auto& station : stations)
    if (station.zone.object == zone) return &station;
  return nullptr;
}

}  // namespace

AutoPlayer::AutoPlayer(std::uint64_t seed) : rng_(seed), failedClicks_(UpgradeOrder().size(), 0) {}

const std::vector<std::string_view>& AutoPlayer::UpgradeOrder() {
  // The carry limit doubles every round; the speed reaches only assistants hired after it.
  static const std::vector<std::string_view> order{"PlayerCapacity", "AssistantSpeed", "HireAssistant",
                                                   "HireSecondAssistant"};
  return order;
}

float AutoPlayer::Jitter() {
  // SplitMix64: the same numbers on every platform.
  rng_ += 0x9E3779B97F4A7C15ull;
  std::uint64_t z = rng_;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return static_cast<float>(z >> 40) / static_cast<float>(1ull << 23) - 1.0f;
}

platform::InputFrame AutoPlayer::NextFrame(const platform::Scene& scene, platform::Vec2 screenSize) {
  platform::InputFrame frame;
  frame.screenSize = screenSize;
  frame.stick = platform::Vec2(0.0f);
  now_ = scene.time().time;
  const SiteRoles& roles = roleReader_.Read(scene);

  // A rig on show: hold the screen until it is drilled.
  if (!roles.drillingRigs.empty()) {
    frame.pointerHeld = true;
    frame.pointerPosition = screenSize * 0.5f;
    return frame;
  }
  if (!roles.player || !roles.ui) return frame;  // the worker is hidden while a rig is worked
  position_ = GroundOf(roles.player->gameObject());

  if (roles.Button(kClose)) {
    AtPanel(roles, frame);
    return frame;
  }
  panelSeenAt_ = -1.0;
  click_.reset();

  const std::int32_t carried = roles.player->currentCarrying;
  if (carried != lastCarried_) {
    lastCarried_ = carried;
    carriedChangedAt_ = now_;
  }
  if (goal_.errand == Errand::None || GoalDone(roles)) ChooseGoal(roles);
  Steer(scene, roles, frame);
  return frame;
}

// ---- the panel

std::string_view AutoPlayer::NextUpgrade(std::int32_t balance) const {
  for (const std::string_view operation : UpgradeOrder()) {
    if (Contains(upgradesBought_, operation) || Contains(upgradesMissing_, operation)) continue;
    // In order: a later upgrade waits for the money of an earlier one.
    return balance >= game::UiManager::kUpgradePrice ? operation : std::string_view{};
  }
  return {};
}

void AutoPlayer::AtPanel(const SiteRoles& roles, platform::InputFrame& frame) {
  if (panelSeenAt_ < 0.0) {
    panelSeenAt_ = now_;
    for (const std::string_view operation : UpgradeOrder())
      if (!roles.Button(operation) && !Contains(upgradesMissing_, operation))
        upgradesMissing_.emplace_back(operation);
  }
  if (now_ - panelSeenAt_ < kPanelSettle) return;

  if (click_) {
    frame.pointerPosition = click_->position;
    if (click_->framesHeld == 0) {
      frame.pointerHeld = true;
      click_->framesHeld = 1;
      return;
    }
    if (click_->releasedAt < 0.0) {
      click_->releasedAt = now_;
      return;
    }
    if (now_ - click_->releasedAt < kClickCheck) return;
    if (click_->operation == kClose) {
      closedAt_ = now_;
    } else if (roles.ui->cashAmount < click_->balanceBefore) {
      upgradesBought_.push_back(click_->operation);
    } else {
      const auto& order = UpgradeOrder();
      const auto index =
          static_cast<std::size_t>(std::find(order.begin(), order.end(), click_->operation) - order.begin());
      if (++failedClicks_[index] >= kClickTries) upgradesMissing_.push_back(click_->operation);
    }
    click_.reset();
    return;
  }
  if (closedAt_ >= panelSeenAt_) return;  // closing

  std::string_view operation = NextUpgrade(roles.ui->cashAmount);
  if (operation.empty()) operation = kClose;
  const PanelButton* button = roles.Button(operation);
  const platform::UiElement* element = button ? button->button->element() : nullptr;
  const std::optional<platform::Rect> rect = element ? element->ScreenRect(frame.screenSize) : std::nullopt;
  if (!rect) {
    upgradesMissing_.emplace_back(operation);
    return;
  }
  click_ = Click{.operation = std::string(operation),
                 .position = rect->centre(),
                 .framesHeld = 0,
                 .releasedAt = -1.0,
                 .balanceBefore = roles.ui->cashAmount};
}

// ---- errands

std::optional<Zone> AutoPlayer::GoalZone(const SiteRoles& roles) const {
  const platform::GameObject* target = goal_.target.Get();
  if (!target) return std::nullopt;
  const auto find = [&](const auto& list) -> std::optional<Zone> {
    for (const auto& entry : list)
      if (const Zone zone = ZoneOf(entry); zone.object == target) return zone;
    return std::nullopt;
  };
  switch (goal_.errand) {
    case Errand::FetchOil:
      return find(roles.oilPumps);
    case Errand::Throw:
      return find(roles.refinerIntakes);
    case Errand::FetchRefined:
      return find(roles.refinedPickUps);
    case Errand::Deliver:
      return find(roles.petrolPumps);
    case Errand::CollectCash:
      return find(roles.cash);
    case Errand::Buy:
      return find(roles.buyZones);
    case Errand::Drill:
      return find(roles.drillSites);
    case Errand::Desk:
      return find(roles.managerZones);
    default:
      return std::nullopt;
  }
}

bool AutoPlayer::InGoalZone(const SiteRoles& roles) const {
  const std::optional<Zone> zone = GoalZone(roles);
  if (!zone) return false;
  if (goal_.errand == Errand::CollectCash) return Distance(position_, zone->centre()) < kBundleReached;
  return zone->Holds(position_, kZoneMargin);
}

void AutoPlayer::SetGoal(Errand errand, const Zone& zone) {
  const platform::Vec2 half{(zone.bounds.max.x - zone.bounds.min.x) * 0.5f,
                            (zone.bounds.max.z - zone.bounds.min.z) * 0.5f};
  const platform::Vec2 offset = errand == Errand::CollectCash
                                    ? platform::Vec2(0.0f)
                                    : platform::Vec2(Jitter(), Jitter()) * half * 0.25f;
  goal_ = Goal{.errand = errand,
               .target = zone.object ? platform::Ref<platform::GameObject>(*zone.object)
                                     : platform::Ref<platform::GameObject>(),
               .point = zone.centre() + offset,
               .since = now_};
  arrivedAt_ = -1.0;
  plannedAt_ = -1.0;
}

bool AutoPlayer::GoalDone(const SiteRoles& roles) {
  const game::PlayerController& player = *roles.player;
  if (now_ - goal_.since > kGiveUpSeconds) return true;
  // Picking up can wait for a tall pile; unloading goes on to its end.
  const bool pickingUp = goal_.errand == Errand::FetchOil || goal_.errand == Errand::FetchRefined;
  if (pickingUp && ReachableBundles(roles) >= kTallPile) return true;
  const bool settled =
      now_ - carriedChangedAt_ > kSettleSeconds && arrivedAt_ >= 0.0 && now_ - arrivedAt_ > kSettleSeconds;
  const platform::GameObject* target = goal_.target.Get();
  const bool gone = !target || !target->activeInHierarchy() || target->isMarkedForDestroy();
  switch (goal_.errand) {
    case Errand::None:
      return true;
    case Errand::FetchOil: {
      if (gone || player.currentCarrying >= player.carryLimit) return true;
      const auto* pump = StationOf(roles.oilPumps, target);
      if (!pump || !settled || !pump->station->normalCans.empty()) return false;
      // Nothing landed here for a while: go on with what is carried, or to a pump that has cans.
      const bool othersHaveCans =
          std::any_of(roles.oilPumps.begin(), roles.oilPumps.end(), [&](const auto& other) {
            return other.station != pump->station && !other.station->normalCans.empty();
          });
      return player.currentCarrying > 0 || othersHaveCans;
    }
    case Errand::Throw:
      return gone || player.stackedNormalCans.empty();
    case Errand::FetchRefined: {
      if (gone || player.currentCarrying >= player.carryLimit) return true;
      const auto* pickUp = StationOf(roles.refinedPickUps, target);
      return !pickUp || (settled && pickUp->station->refinedCans.empty());
    }
    case Errand::Deliver: {
      if (gone || player.stackedRefinedCans.empty()) return true;
      const auto* pump = StationOf(roles.petrolPumps, target);
      return !pump || (settled && pump->station->currentIndex >= game::PetrolPumpManager::kMostCans);
    }
    case Errand::CollectCash:
      return gone || InGoalZone(roles);
    case Errand::Buy: {
      if (gone || roles.ui->cashAmount <= 0) return true;
      return arrivedAt_ >= 0.0 && now_ - arrivedAt_ > 1.5;
    }
    case Errand::Desk:
      // Open panels are handled before errands; a latch that is spent needs a step off the pad.
      return gone || closedAt_ > goal_.since || (arrivedAt_ >= 0.0 && now_ - arrivedAt_ > 1.0);
    case Errand::StepOff:
      return Distance(position_, goal_.point) < kZoneMargin || now_ - goal_.since > 3.0;
    case Errand::Drill:
      if (!gone) return false;
      if (drillEnteredAt_ < 0.0) drillEnteredAt_ = now_;
      return now_ - drillEnteredAt_ > kDrillHandOver;
  }
  return true;
}

void AutoPlayer::ChooseGoal(const SiteRoles& roles) {
  const game::PlayerController& player = *roles.player;
  goal_ = Goal{.errand = Errand::None, .target = {}, .point = position_, .since = now_};
  drillEnteredAt_ = -1.0;
  if (ReachableBundles(roles) >= kTallPile && CollectCashGoal(roles)) return;

  if (!player.stackedRefinedCans.empty()) {
    const StationZone<game::PetrolPumpManager>* best = nullptr;
    const StationZone<game::PetrolPumpManager>* fewest = nullptr;
    for (const auto& pump : roles.petrolPumps) {
      const int cans = pump.station->currentIndex;
      const auto better = [&](const StationZone<game::PetrolPumpManager>* than) {
        return !than || cans < than->station->currentIndex ||
               (cans == than->station->currentIndex &&
                Distance(position_, pump.zone.centre()) < Distance(position_, than->zone.centre()));
      };
      if (better(fewest)) fewest = &pump;
      if (cans < game::PetrolPumpManager::kMostCans && better(best)) best = &pump;
    }
    if (!best && CollectCashGoal(roles)) return;
    if (const auto* pump = best ? best : fewest) SetGoal(Errand::Deliver, pump->zone);
    return;
  }
  if (!player.stackedNormalCans.empty()) {
    const bool roomLeft = player.currentCarrying < player.carryLimit;
    const bool pumpsHaveCans =
        std::any_of(roles.oilPumps.begin(), roles.oilPumps.end(),
                    [](const auto& pump) { return !pump.station->normalCans.empty(); });
    if (roomLeft && pumpsHaveCans) {
      ChooseFetchOil(roles);
    } else if (!roles.refinerIntakes.empty()) {
      SetGoal(Errand::Throw, Nearest(roles.refinerIntakes)->zone);
    }
    return;
  }
  // With empty hands, money in hand goes first: on a busy site some bench always has cans waiting.
  if (ChoosePurchase(roles)) return;
  for (const auto& pickUp : roles.refinedPickUps) {
    if (!pickUp.station->refinedCans.empty()) {
      SetGoal(Errand::FetchRefined, pickUp.zone);
      return;
    }
  }
  if (CollectCashGoal(roles)) return;
  ChooseFetchOil(roles);
}

int AutoPlayer::ReachableBundles(const SiteRoles& roles) const {
  const float reach = ReachHeight(*roles.player);
  return static_cast<int>(std::count_if(roles.cash.begin(), roles.cash.end(), [&](const CashBundle& bundle) {
    return bundle.bounds.min.y < reach;
  }));
}

bool AutoPlayer::CollectCashGoal(const SiteRoles& roles) {
  const float reach = ReachHeight(*roles.player);
  const CashBundle* nearest = nullptr;
  for (const CashBundle& bundle : roles.cash) {
    if (bundle.bounds.min.y >= reach) continue;
    if (std::find(touched_.begin(), touched_.end(), platform::Ref<platform::GameObject>(*bundle.object)) !=
        touched_.end())
      continue;
    if (!nearest ||
        Distance(position_, ZoneOf(bundle).centre()) < Distance(position_, ZoneOf(*nearest).centre()))
      nearest = &bundle;
  }
  if (!nearest) return false;
  SetGoal(Errand::CollectCash, ZoneOf(*nearest));
  return true;
}

void AutoPlayer::ChooseFetchOil(const SiteRoles& roles) {
  const StationZone<game::OilGenerator>* best = nullptr;
  for (const auto& pump : roles.oilPumps) {
    const int cans = pump.station->currentNormal;
    if (!best || cans > best->station->currentNormal ||
        (cans == best->station->currentNormal &&
         Distance(position_, pump.zone.centre()) < Distance(position_, best->zone.centre())))
      best = &pump;
  }
  if (best) SetGoal(Errand::FetchOil, best->zone);
}

bool AutoPlayer::ChoosePurchase(const SiteRoles& roles) {
  const std::int32_t balance = roles.ui->cashAmount;
  if (!roles.managerZones.empty() && !NextUpgrade(balance).empty()) {
    const Zone& desk = roles.managerZones.front();
    if (desk.Holds(position_, 0.0f)) {
      // Its latch opens the panel once per visit: off the pad and back on.
      const platform::Vec2 away = position_ - desk.centre();
      const platform::Vec2 heading =
          glm::length(away) > 0.01f ? glm::normalize(away) : platform::Vec2(1.0f, 0.0f);
      const float width =
          std::max(desk.bounds.max.x - desk.bounds.min.x, desk.bounds.max.z - desk.bounds.min.z);
      goal_ = Goal{.errand = Errand::StepOff,
                   .target = {},
                   .point = desk.centre() + heading * (width + 1.0f),
                   .since = now_};
      plannedAt_ = -1.0;
    } else {
      SetGoal(Errand::Desk, desk);
    }
    return true;
  }
  const BuyZone* cheapest = nullptr;
  for (const BuyZone& zone : roles.buyZones)
    if (!cheapest || zone.terms->price < cheapest->terms->price) cheapest = &zone;
  if (cheapest && cheapest->terms->price <= balance) {
    SetGoal(Errand::Buy, cheapest->zone);
    return true;
  }
  // Drilling costs nothing but time: once the desk has nothing more to sell.
  const bool upgradesDone =
      std::all_of(UpgradeOrder().begin(), UpgradeOrder().end(), [&](std::string_view op) {
        return Contains(upgradesBought_, op) || Contains(upgradesMissing_, op) || roles.managerZones.empty();
      });
  if (upgradesDone && !roles.drillSites.empty()) {
    SetGoal(Errand::Drill, roles.drillSites.front().zone);
    return true;
  }
  return false;
}

// ---- walking

void AutoPlayer::Steer(const platform::Scene& scene, const SiteRoles& roles, platform::InputFrame& frame) {
  if (goal_.errand == Errand::None) return;
  if (goal_.errand == Errand::Drill && drillEnteredAt_ >= 0.0) return;
  if (InGoalZone(roles)) {
    if (arrivedAt_ < 0.0) arrivedAt_ = now_;
    if (goal_.errand == Errand::CollectCash) MarkTouchedBundles(roles);
    return;
  }
  arrivedAt_ = -1.0;

  if (Distance(position_, progressMark_) > kProgress) {
    progressMark_ = position_;
    progressAt_ = now_;
  }
  const bool stuck = now_ - progressAt_ > kStuckSeconds;
  if (stuck) {
    progressAt_ = now_;
    sidestepUntil_ = now_ + kSidestepSeconds;
    const platform::Vec2 ahead = goal_.point - position_;
    const platform::Vec2 across = glm::length(ahead) > 0.01f
                                      ? glm::normalize(platform::Vec2(-ahead.y, ahead.x))
                                      : platform::Vec2(1.0f, 0.0f);
    sidestep_ = Jitter() < 0.0f ? -across : across;
  }
  if (now_ < sidestepUntil_) {
    frame.stick = sidestep_;
    plannedAt_ = -1.0;
    return;
  }
  if (plannedAt_ < 0.0 || now_ - plannedAt_ > kReplanSeconds) {
    route_ = planner_.Plan(scene, roles, position_, goal_.point, WalkerRadius(*roles.player));
    nextCorner_ = 1;
    plannedAt_ = now_;
  }
  while (nextCorner_ + 1 < route_.size() && Distance(position_, route_[nextCorner_]) < kCornerReached)
    ++nextCorner_;
  const platform::Vec2 corner = nextCorner_ < route_.size() ? route_[nextCorner_] : goal_.point;
  const platform::Vec2 way = corner - position_;
  if (glm::length(way) > 0.05f) frame.stick = glm::normalize(way);
}

void AutoPlayer::MarkTouchedBundles(const SiteRoles& roles) {
  // Standing on the pile touches every bundle of it within reach at once; they fly to the worker.
  const float reach = ReachHeight(*roles.player);
  for (const CashBundle& bundle : roles.cash) {
    if (bundle.bounds.min.y < reach && Distance(position_, ZoneOf(bundle).centre()) < kBundleReached * 2.0f)
      touched_.emplace_back(*bundle.object);
  }
  std::erase_if(touched_,
                [](const platform::Ref<platform::GameObject>& bundle) { return !bundle.IsAlive(); });
}

}  // namespace app
