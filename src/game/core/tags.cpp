/*
 * Answers two membership questions about a tag by searching fixed tables. The tables are kept by
 * hand, so a tag added to the header is unknown here until it is entered in the tables too.
 */
#include "game/core/tags.h"

#include <algorithm>
#include <array>

namespace game::tags {

bool IsWorkOrBuyZone(std::string_view tag) {
  // kTrashcan and kDrillArea are absent, so either gives false.
  static constexpr std::array kZones{kBuyRefiner, kPetrolStation,   kBuyPumpMachine, kBuyPetrolStation,
                                     kRefiner,    kPickCansRefiner, kPickNormalCans};
  return std::find(kZones.begin(), kZones.end(), tag) != kZones.end();
}

bool IsKnownTag(std::string_view tag) {
  // The last two names are wrapped because std::array deduces one element type, which a bare
  // literal would not match.
  static constexpr std::array kAll{kDrillArea,
                                   kBuyPumpMachine,
                                   kBuyRefiner,
                                   kBuyPetrolStation,
                                   kPickNormalCans,
                                   kPickCansRefiner,
                                   kRefiner,
                                   kPetrolStation,
                                   kCash,
                                   kTrashcan,
                                   kManager,
                                   kCar,
                                   kStop,
                                   kUnFill,
                                   kMainCamera,
                                   kGravel,
                                   std::string_view("Untagged"),
                                   std::string_view("Player")};
  // An empty tag passes without being in the table.
  return tag.empty() || std::find(kAll.begin(), kAll.end(), tag) != kAll.end();
}

}  // namespace game::tags
