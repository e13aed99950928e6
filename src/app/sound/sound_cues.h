// Hears what happened in the game by reading the scene once per game frame and comparing it with
// the frame before: cans that joined or left a carrier's stack, cans out of a refiner, cars that
// stopped and fill up, bundles on the pile, the balance, buy zones' prices, the drill bit turning,
// an oil flow coming on, an ad asked for while one was ready. It only reads; nothing of the game
// changes because of it.
#pragma once

#include <cstdint>
#include <vector>

#include "app/oil_flows_seen.h"
#include "app/refind_pacer.h"
#include "app/sound/game_sounds.h"
#include "app/sound/seen_list.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/scene/scene.h"

namespace game {
class AI_Controller;
class Carrier;
class CanRefiner;
class DrillController;
class RefinedCanGenerator;
class Specifications;
}  // namespace game

namespace app {

struct HeardCue {
  Cue cue;
  float pitch = 1.0f;
  float gain = 1.0f;
  bool felt = false;  // the player's own doing, or the site's big moments: the page may buzz
};

class SoundCues {
 public:
  // How often the lists of carriers, cars, zones and rigs may be found again: assistants are
  // hired and zones opened while the game runs. They are found again only when the scene's
  // make-up changed.
  static constexpr int kRefindFrames = 60;
  // An assistant's work is heard more softly than the player's own.
  static constexpr float kAssistantGain = 0.45f;

  // What happened since the last call, in a fixed order; the first call only takes stock.
  void Observe(const platform::Scene& scene, std::vector<HeardCue>& heard);
  // Whether a drill bit turned since the last call.
  bool drilling() const { return drilling_; }

 private:
  using Cans = std::vector<platform::Ref<platform::GameObject>>;
  struct CarrierSeen {
    platform::Ref<game::Carrier> carrier;
    bool known = false;  // false until its first look, which only takes stock
    bool isPlayer = false;
    Cans stack;    // every can on it, both kinds
    Cans refined;  // the refined ones
    std::int32_t carrying = 0;
  };
  struct CarSeen {
    platform::Ref<game::AI_Controller> car;
    bool known = false;
    bool stopped = false;
    float gauge = 0.0f;
    bool filling = false;
  };
  struct ZoneSeen {
    platform::Ref<game::Specifications> zone;
    bool known = false;
    std::int32_t price = 0;
  };
  struct RigSeen {
    platform::Ref<game::DrillController> rig;
    bool known = false;
    platform::Vec3 bit{0.0f};
  };
  // A refiner's output, or its keyboard twin's: one of the two handles is set.
  struct OutputSeen {
    platform::Ref<game::RefinedCanGenerator> refiner;
    platform::Ref<game::CanRefiner> twin;
    bool known = false;
    Cans seen;
    const Cans* cans() const;
  };

  void Refind(const platform::Scene& scene);
  void HearCarriers(std::vector<HeardCue>& heard);
  void HearOutputs(std::vector<HeardCue>& heard);
  void HearCars(std::vector<HeardCue>& heard);
  void HearCash(std::vector<HeardCue>& heard, bool zonePaid);
  bool HearZones(std::vector<HeardCue>& heard);
  void HearDrill();
  void HearFlows(std::vector<HeardCue>& heard);
  void HearAds(const platform::Scene& scene, std::vector<HeardCue>& heard);

  bool first_ = true;  // the scene-wide values are taken stock of at the first look
  RefindPacer pacer_{kRefindFrames};
  Cans stack_;  // scratch, so a frame allocates nothing once the stacks have been full
  SeenList<CarrierSeen> carriers_;
  SeenList<OutputSeen> outputs_;
  SeenList<CarSeen> cars_;
  SeenList<ZoneSeen> zones_;
  SeenList<RigSeen> rigs_;
  OilFlowsSeen flows_;
  float cashPileHeight_ = 0.0f;
  std::int32_t balance_ = 0;
  float adTimer_ = 0.0f;
  bool adReady_ = false;
  bool drilling_ = false;
};

}  // namespace app
