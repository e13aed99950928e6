// What a watched run keeps of the play: samples once a second, the milestones and purchases with
// their times, the income of each minute, the losses, and the logic time of every frame. The report
// page and the summary are drawn from this record alone.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/progress/site_progress.h"
#include "platform/core/enum_names.h"

namespace app {

// Where the cans of the chain are at one moment.
struct CanCounts {
  int atOilPumps = 0;     // made at an oil pump and not taken yet
  int carried = 0;        // on a carrier's back
  int atRefiner = 0;      // thrown at the refiner, not yet refined
  int onBench = 0;        // refined, waiting at the refiner's output
  int onPetrolPumps = 0;  // on a petrol pump or on the way to one
};

struct PlaySample {
  double time = 0.0;
  std::int32_t balance = 0;
  std::int32_t collected = 0;  // cash collected since the run began
  // The least still to pay for anything on offer that does something (an open buy zone, an upgrade
  // that changes something, a drill site at 0); none once everything is bought.
  std::optional<std::int32_t> cheapestOffer;
  CanCounts cans;
  std::vector<int> carsServed;  // so far, by petrol pump
};

enum class MilestoneKind {
  FirstSale,
  FirstBundle,
  Purchase,
  Unlock,
  Hire,
  DrillStarted,
  Drilled,
  ChainComplete
};
constexpr std::array<platform::EnumName<MilestoneKind>, 8> EnumNames(MilestoneKind) {
  return {{{"first sale", MilestoneKind::FirstSale},
           {"first bundle", MilestoneKind::FirstBundle},
           {"purchase", MilestoneKind::Purchase},
           {"unlock", MilestoneKind::Unlock},
           {"hire", MilestoneKind::Hire},
           {"drill started", MilestoneKind::DrillStarted},
           {"drilled", MilestoneKind::Drilled},
           {"whole chain done", MilestoneKind::ChainComplete}}};
}

struct Milestone {
  double time = 0.0;
  MilestoneKind kind = MilestoneKind::Purchase;
  std::string name;
};

struct Purchase {
  double time = 0.0;
  std::string name;
  std::int32_t price = 0;
};

struct PlayLosses {
  int bundlesOutOfReach = 0;      // lying above the worker's reach for good
  int bundlesNeverCollected = 0;  // lying within reach for longer than the run's last minute
  int bundlesLeftFresh = 0;       // placed in the last minute: not a loss
  int cansTrashed = 0;
  int cansStranded = 0;  // live, on no station or carrier, for longer than a stranding spell
  std::int32_t bundleValue = 0;

  std::int32_t cashLost() const { return (bundlesOutOfReach + bundlesNeverCollected) * bundleValue; }
  int cansLost() const { return cansTrashed + cansStranded; }
};

struct PlayRecord {
  double seconds = 0.0;
  std::uint64_t seed = 0;
  bool autoplay = false;
  std::vector<std::string> petrolPumps;  // names, in the order of PlaySample::carsServed
  std::vector<PlaySample> samples;       // once a second, and the run's last frame
  std::vector<Milestone> milestones;
  std::vector<Purchase> purchases;
  std::vector<std::int32_t> incomePerMinute;  // cash collected in each minute of game time
  std::vector<float> frameMilliseconds;       // logic time of each frame
  PlayLosses losses;
  std::int32_t balanceFinal = 0;
  std::optional<game::ProgressCounts> progress;  // what the site keeps for the next run, where it keeps it

  std::optional<double> FirstOf(MilestoneKind kind) const;
};

}  // namespace app
