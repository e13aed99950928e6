// The game's sound effects: what each one is for, the recipe it is made from at start, how often
// it may start at most, and the buzz the page gives with it.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "platform/audio/mixer.h"
#include "platform/audio/synth.h"

namespace app {

enum class Cue {
  CanPicked,
  CanThrown,
  CanPlaced,
  RefinedCanOut,
  CarArrived,
  Fuelling,
  CashPaidOut,
  CashCollected,
  BuyStep,
  PurchaseDone,
  UpgradeBought,
  DrillHum,  // held while the bit turns
  OilGushing,
  AdShown,
};
inline constexpr std::size_t kCueCount = static_cast<std::size_t>(Cue::AdShown) + 1;

std::string_view CueName(Cue cue);
platform::SoundRecipe RecipeOf(Cue cue);
// The shortest time between two starts: a sound that comes faster is left out.
float MinGapSeconds(Cue cue);
// Vibration in the page, in milliseconds on and off; empty for none.
std::span<const int> HapticPattern(Cue cue);

// Every cue's sound in `mixer`, by cue.
using GameSoundIds = std::array<platform::SoundId, kCueCount>;
GameSoundIds AddGameSounds(platform::Mixer& mixer);

}  // namespace app
