// Watches a run frame by frame, only reading the scene, and keeps the play record: the balance and
// the income, where every can of the chain is, which can a car used at which pump, what was bought
// and unlocked and when, and which cans and bundles were lost on the way. Upgrades are seen as the
// panel's buttons are clicked: it listens to them, as engine UI made in code does.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/autoplay/site_roles.h"
#include "app/report/play_record.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/physics/aabb.h"
#include "platform/scene/scene.h"

namespace game {
class Carrier;
class DrillController;
class OilGenerator;
class PetrolPumpManager;
class RefinedCanGenerator;
class Specifications;
}  // namespace game

namespace app {

class PlayObserver {
 public:
  // A live can that sits on no station and no carrier this long is stranded.
  static constexpr double kStrandedSeconds = 3.0;
  // A bundle within reach that lies this long before the run ends counts as never collected.
  static constexpr double kUncollectedSeconds = 60.0;

  // Takes note of the stations, zones, rigs and buttons of the scene as it was loaded.
  explicit PlayObserver(platform::Scene& scene);

  // After each frame, with the time the frame's logic took.
  void AfterFrame(const platform::Scene& scene, float logicMilliseconds);
  // The record, closed with the scene's last state.
  PlayRecord Finish(const platform::Scene& scene);

  const std::vector<Milestone>& milestones() const { return record_.milestones; }

 private:
  enum class Where { Nowhere, OilPump, Carried, Thrown, Bench, PetrolPump };
  struct CanTrack {
    platform::Ref<platform::GameObject> can;
    std::uint32_t handleIndex = 0;
    std::uint32_t handleGeneration = 0;
    Where where = Where::Nowhere;
    int pump = -1;  // the petrol pump it is on
    platform::Vec3 lastPosition{0.0f};
    double nowhereSince = 0.0;
    bool stranded = false;
    std::uint64_t seenInFrame = 0;
  };
  struct ZoneTrack {
    platform::Ref<game::Specifications> terms;
    std::string name;
    std::int32_t price = 0;
    bool bought = false;
  };
  struct ObjectTrack {
    platform::Ref<platform::GameObject> object;
    std::string name;
    bool reached = false;
  };
  struct RigTrack {
    platform::Ref<game::DrillController> rig;
    std::string name;
    bool drilled = false;
  };
  using Key = std::pair<std::uint32_t, std::uint32_t>;

  void Note(double time, MilestoneKind kind, std::string name);
  void TrackCans(const platform::Scene& scene, double now);
  // Each list of cans that the stations and carriers keep, in one order.
  template <class Visit>
  void ForEachCanList(Visit&& visit) const;
  // Whether any of them differs from the last frame's.
  bool ListsChanged();
  // A frame in which no can changed place: the cans in flight and on no list go on.
  void FollowLooseCans(double now);
  void See(platform::GameObject& can, Where where, int pump);
  void CanGone(const CanTrack& can);
  void Forget(std::size_t track);
  void WatchBalance(double now);
  void WatchPurchasesAndUnlocks(double now);
  void WatchChain(double now);
  void Sample(const platform::Scene& scene, double now);
  std::optional<std::int32_t> CheapestOffer() const;
  bool Offered(std::string_view operation) const;
  bool NearTrash(const platform::Vec3& position) const;

  PlayRecord record_;
  std::shared_ptr<std::vector<std::string>> clicks_ = std::make_shared<std::vector<std::string>>();
  std::vector<std::string> offeredUpgrades_;
  std::vector<std::string> clickedUpgrades_;

  std::vector<platform::Ref<game::OilGenerator>> oilPumps_;
  std::vector<platform::Ref<game::RefinedCanGenerator>> refiners_;
  std::vector<platform::Ref<game::PetrolPumpManager>> petrolPumps_;
  std::vector<platform::Ref<game::Carrier>> carriers_;
  std::vector<platform::Aabb> trashCans_;
  std::vector<ZoneTrack> zones_;
  std::vector<ObjectTrack> unlockables_;
  std::vector<ObjectTrack> assistants_;
  std::vector<ObjectTrack> drillSites_;
  std::vector<RigTrack> rigs_;

  // Every can seen and not yet gone, in no order; the track of each live handle index by it.
  std::vector<CanTrack> cans_;
  std::vector<std::uint32_t> trackOfHandle_;  // 1 + the track's place in cans_, 0 for none
  std::uint64_t frame_ = 0;
  // The scene's structure stamp for anything but cash at the last full look, and the places in
  // cans_ of the cans then in flight (on no carrier's back or station) or on no list.
  std::uint64_t trackedStamp_ = 0;
  std::vector<std::size_t> looseCans_;
  // The lists as last seen, one after the other, and the length of each.
  std::vector<platform::Ref<platform::GameObject>> listsSeen_;
  std::vector<std::size_t> listSizesSeen_;
  std::vector<int> carsServed_;
  std::map<Key, double> bundlesSeen_;  // when each bundle on the ground was first seen
  SiteRoleReader bundleReader_;
  std::int32_t balance_ = 0;
  std::int32_t collected_ = 0;
  bool balanceKnown_ = false;
  double now_ = 0.0;
  double nextSample_ = 0.0;
  bool chainComplete_ = false;
  std::size_t milestonesAtChainLook_ = ~std::size_t{0};  // none at first: the first frame looks
};

}  // namespace app
