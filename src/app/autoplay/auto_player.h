// A player that plays by itself. Each frame it reads the scene (never changing it) and answers with
// what a player's hands would do: the stick to walk the worker, the pointer to press the upgrade
// panel's buttons where they are drawn and to hold the screen at a drill rig.
//
// It keeps the chain moving: full cans from the oil pumps into the refiner, the refined cans from the
// refiner's bench onto the petrol pump with the fewest, then over the cash pile. With empty hands it
// buys what it can afford in a sensible order: at the manager's desk the upgrades that do something
// (a bigger carry limit first, the assistants' speed before they are hired, then the hires), then the
// buy zones on offer, cheapest first; and it drills every drill site. The seed only moves where in a
// zone it heads for, so every seed plays a sound game and the same seed the same one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/autoplay/route_planner.h"
#include "app/autoplay/site_roles.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/input/input.h"
#include "platform/scene/scene.h"

namespace app {

class AutoPlayer {
 public:
  explicit AutoPlayer(std::uint64_t seed = 1);

  // The input for the frame about to run, on a screen of `screenSize` pixels.
  platform::InputFrame NextFrame(const platform::Scene& scene, platform::Vec2 screenSize);

  // The upgrade panel's operations, in the order they are bought.
  static const std::vector<std::string_view>& UpgradeOrder();

 private:
  enum class Errand { None, FetchOil, Throw, FetchRefined, Deliver, CollectCash, Buy, Desk, StepOff, Drill };
  struct Goal {
    Errand errand = Errand::None;
    platform::Ref<platform::GameObject> target;  // the zone or bundle headed for
    platform::Vec2 point{0.0f};                  // where in it
    double since = 0.0;
  };
  struct Click {
    std::string operation;
    platform::Vec2 position{0.0f};
    int framesHeld = 0;
    double releasedAt = -1.0;
    std::int32_t balanceBefore = 0;
  };

  void ChooseGoal(const SiteRoles& roles);
  bool GoalDone(const SiteRoles& roles);
  void SetGoal(Errand errand, const Zone& zone);
  void ChooseFetchOil(const SiteRoles& roles);
  bool CollectCashGoal(const SiteRoles& roles);
  int ReachableBundles(const SiteRoles& roles) const;
  bool ChoosePurchase(const SiteRoles& roles);
  void MarkTouchedBundles(const SiteRoles& roles);
  template <class Station>
  const StationZone<Station>* Nearest(const std::vector<StationZone<Station>>& stations) const {
    const StationZone<Station>* nearest = nullptr;
    for (const auto& station : stations)
      if (!nearest ||
          glm::length(station.zone.centre() - position_) < glm::length(nearest->zone.centre() - position_))
        nearest = &station;
    return nearest;
  }
  void Steer(const platform::Scene& scene, const SiteRoles& roles, platform::InputFrame& frame);
  void AtPanel(const SiteRoles& roles, platform::InputFrame& frame);
  std::optional<Zone> GoalZone(const SiteRoles& roles) const;
  bool InGoalZone(const SiteRoles& roles) const;
  std::string_view NextUpgrade(std::int32_t balance) const;
  float Jitter();

  std::uint64_t rng_;
  double now_ = 0.0;
  platform::Vec2 position_{0.0f};
  Goal goal_;
  double arrivedAt_ = -1.0;       // when the worker stepped into the errand's zone
  double drillEnteredAt_ = -1.0;  // when the drill site took the worker over
  std::vector<platform::Ref<platform::GameObject>> touched_;  // bundles already on their way to the worker

  SiteRoleReader roleReader_;
  RoutePlanner planner_;
  std::vector<platform::Vec2> route_;
  std::size_t nextCorner_ = 0;
  double plannedAt_ = -1.0;
  platform::Vec2 progressMark_{0.0f};
  double progressAt_ = 0.0;
  double sidestepUntil_ = -1.0;
  platform::Vec2 sidestep_{0.0f};

  // Purchases: upgrades bought (their price seen to go) and those the panel does not offer.
  std::vector<std::string> upgradesBought_;
  std::vector<std::string> upgradesMissing_;
  std::vector<int> failedClicks_;  // per entry of UpgradeOrder
  std::optional<Click> click_;
  double panelSeenAt_ = -1.0;
  double closedAt_ = -1.0;
  std::int32_t lastCarried_ = -1;
  double carriedChangedAt_ = 0.0;
};

}  // namespace app
