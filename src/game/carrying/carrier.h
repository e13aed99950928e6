// A carrier: a worker with a carry stack on its back and the timed routines that load cans onto
// it at the oil pumps and the refiner's output and unload them into the refiner, onto petrol
// pumps and into the trash can. The player worker and the assistants are carriers; each says
// only how its stack is built (step, jump heights), what its counter label shows, and what it
// does at the end of each pass.
//
// Several routines of one carrier, and several carriers, may work on the same lists at once: a
// sweep therefore re-checks its index against the list before every can, skips entries that
// are gone, and skips a can that another routine of this carrier has already sent off, so every
// can is unloaded exactly once and `currentCarrying` never counts a can twice.
//
// A can sent off carries with it what its routine does once it has got where it goes. A carrier
// switched off in the meantime (the drill hides the worker) loses its routines, so it does that
// part for every can still on its way at once: no can is left in the air, still counted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/inplace_function.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "platform/routines/routine.h"

namespace game {

// The station whose pass has just ended.
enum class CarryStop { OilPump, RefinedOutput, Refiner, PetrolPump };

class Carrier : public platform::Component {
 public:
  // What differs between carriers' stacks, in the carrier's local units.
  struct Build {
    float stackStep;        // the anchor's rise per can picked, and fall per can unloaded
    float pickJumpHeight;   // arc of a can jumping onto the stack
    float throwJumpHeight;  // arc of a can thrown into the refiner
  };

  static constexpr float kThrowSeconds = 0.5f;
  static constexpr float kPlaceJumpSeconds = 0.3f;
  static constexpr float kPlaceSlideSeconds = 0.5f;
  static constexpr float kDumpSeconds = 0.2f;
  static constexpr std::string_view kPlacedLine = "StackPos Decreased";

  std::vector<platform::Ref<platform::GameObject>> stackedNormalCans;   // in the order picked
  std::vector<platform::Ref<platform::GameObject>> stackedRefinedCans;  // likewise
  float stackSpeed = 0.0f;                      // a picked can's flight, and the wait between picks
  platform::Ref<platform::Transform> stackPos;  // where the next picked can lands
  std::int32_t carryLimit = 0;
  std::int32_t currentCarrying = 0;  // both kinds together
  platform::Ref<platform::Transform> refinerThrowPos;

  // Each gets the zone's object. The pass routines go on while `colliding` holds; Trashcan makes
  // one sweep of each list.
  platform::Routine PickNormal(platform::Ref<platform::GameObject> zone);
  platform::Routine PickRefined(platform::Ref<platform::GameObject> zone);
  platform::Routine ThrowCans(platform::Ref<platform::GameObject> zone);
  platform::Routine PlaceCans(platform::Ref<platform::GameObject> zone);
  platform::Routine Trashcan(platform::Ref<platform::GameObject> zone);

  void OnDisable() override;

  bool isColliding() const { return colliding; }
  bool isPickOnce() const { return pickOnce; }
  // Cans of this carrier on their way to a station, still listed until they get there.
  std::size_t cansInFlight() const { return inFlight_.list.size(); }

 protected:
  Carrier() = default;
  Carrier(const Carrier&) = default;

  virtual Build build() const = 0;
  // The counter label; a carrier without one keeps only `currentCarrying`.
  virtual void ShowCounter() {}
  virtual void HideCounter() {}
  virtual void ShowCount(bool punch) { (void)punch; }
  // After the last step of each pass: the player hides its counter at the unloading stations,
  // an assistant walks on to the next station.
  virtual void PassEnded(CarryStop stop) { (void)stop; }

  bool colliding = false;  // inside a work zone; one flag for all of them
  bool pickOnce = false;   // the next pass at an oil pump restarts that pump

 private:
  using CanList = std::vector<platform::Ref<platform::GameObject>>;
  using Landing = platform::InplaceFunction<void(), 48>;
  struct Flight {
    platform::Ref<platform::GameObject> can;
    Landing land;
  };
  // A copy of a carrier has nothing on its way: the landings belong to the original.
  struct Flights {
    Flights() = default;
    Flights(const Flights&) {}
    Flights& operator=(const Flights&) = delete;
    std::vector<Flight> list;
  };

  // The can at `index` if it is there to be picked up or unloaded now, or an absent handle.
  static platform::Ref<platform::GameObject> Pickable(const CanList& list, int index);
  platform::Ref<platform::GameObject> Unloadable(const CanList& list, int index) const;
  // A pick's part on the carrier: shown, parented, flown onto the stack, listed, counted.
  void TakeOntoStack(const platform::Ref<platform::GameObject>& can, CanList& from, CanList& onto,
                     bool punch);
  // An unload's first part: off the carrier and marked as on its way, with what is left to do
  // when it gets there.
  void SendOff(const platform::Ref<platform::GameObject>& can, Landing land);
  // And its last: the can is no longer on its way, and its landing runs.
  void Land(const platform::Ref<platform::GameObject>& can);
  void Unlisted(const platform::Ref<platform::GameObject>& can, CanList& list);
  void CountOneLess();
  void MoveStackAnchor(float rise);
  bool IsInFlight(const platform::Ref<platform::GameObject>& can) const;

  Flights inFlight_;
};

}  // namespace game
