// Every tag the game tests. A tag is compared whole and case-sensitively; the scene sets them.
#pragma once

#include <string_view>

namespace game::tags {

inline constexpr std::string_view kDrillArea = "DrillArea";
inline constexpr std::string_view kBuyPumpMachine = "BuyPumpMachine";
inline constexpr std::string_view kBuyRefiner = "BuyRefiner";
inline constexpr std::string_view kBuyPetrolStation = "BuyPetrolStation";
inline constexpr std::string_view kPickNormalCans = "PickNormalCans";
inline constexpr std::string_view kPickCansRefiner = "PickCansRefiner";
inline constexpr std::string_view kRefiner = "Refiner";
inline constexpr std::string_view kPetrolStation = "PetrolStation";
inline constexpr std::string_view kCash = "Cash";
inline constexpr std::string_view kTrashcan = "Trashcan";
inline constexpr std::string_view kManager = "Manager";
inline constexpr std::string_view kCar = "Car";
inline constexpr std::string_view kStop = "Stop";
inline constexpr std::string_view kUnFill = "UnFill";
inline constexpr std::string_view kMainCamera = "MainCamera";
inline constexpr std::string_view kGravel = "Gravel";

// The zones whose leaving clears the player's `colliding` and re-arms `pickOnce`.
bool IsWorkOrBuyZone(std::string_view tag);
// Every tag above; the scene loader rejects tags outside this list and "Untagged"/"Player".
bool IsKnownTag(std::string_view tag);

}  // namespace game::tags
