#include "app/sound/game_sounds.h"

namespace app {
namespace {

using platform::SoundRecipe;
using platform::Tone;
using platform::Wave;

struct CueSound {
  std::string_view name;
  float minGapSeconds;
};

// The table is in the order of the enum.
constexpr std::array<CueSound, kCueCount> kCueSounds{{
    {"can picked", 0.05f},
    {"can thrown", 0.1f},
    {"can placed", 0.1f},
    {"refined can out", 0.15f},
    {"car arrived", 0.5f},
    {"fuelling", 0.6f},
    {"cash paid out", 0.15f},
    {"cash collected", 0.15f},
    {"buy step", 0.1f},
    {"purchase done", 0.5f},
    {"upgrade bought", 0.3f},
    {"drill hum", 0.0f},
    {"oil gushing", 1.0f},
    {"ad shown", 1.0f},
}};

constexpr int kPickBuzz[] = {8};
constexpr int kSaleBuzz[] = {25};
constexpr int kPurchaseBuzz[] = {30, 40, 30};
constexpr int kDrillFinishBuzz[] = {60, 40, 120};

}  // namespace

std::string_view CueName(Cue cue) {
  return kCueSounds.at(static_cast<std::size_t>(cue)).name;
}

float MinGapSeconds(Cue cue) {
  return kCueSounds.at(static_cast<std::size_t>(cue)).minGapSeconds;
}

std::span<const int> HapticPattern(Cue cue) {
  switch (cue) {
    case Cue::CanPicked:
      return kPickBuzz;
    case Cue::CashPaidOut:
      return kSaleBuzz;
    case Cue::PurchaseDone:
    case Cue::UpgradeBought:
      return kPurchaseBuzz;
    case Cue::OilGushing:
      return kDrillFinishBuzz;
    default:
      return {};
  }
}

// Gentle and short: soft waves, quick fades, nothing much louder than a third of full scale.
SoundRecipe RecipeOf(Cue cue) {
  switch (cue) {
    case Cue::CanPicked:  // a rising blip; played higher as the stack grows
      return {{{.startHz = 520, .endHz = 720, .seconds = 0.08f, .gain = 0.3f},
               {.wave = Wave::Triangle, .startHz = 1040, .endHz = 1440, .seconds = 0.05f, .gain = 0.08f}}};
    case Cue::CanThrown:  // a whoosh
      return {{{.wave = Wave::Noise,
                .startHz = 3000,
                .endHz = 500,
                .seconds = 0.25f,
                .attack = 0.05f,
                .gain = 0.45f},
               {.startHz = 320, .endHz = 160, .seconds = 0.2f, .attack = 0.03f, .gain = 0.08f}}};
    case Cue::CanPlaced:  // a soft clunk
      return {{{.startHz = 220, .endHz = 130, .seconds = 0.1f, .gain = 0.4f},
               {.wave = Wave::Noise, .startHz = 1500, .endHz = 400, .seconds = 0.05f, .gain = 0.2f}}};
    case Cue::RefinedCanOut:  // a bright pop
      return {{{.startHz = 660, .endHz = 990, .seconds = 0.12f, .gain = 0.22f},
               {.wave = Wave::Triangle,
                .startHz = 990,
                .endHz = 990,
                .delay = 0.04f,
                .seconds = 0.08f,
                .gain = 0.1f}}};
    case Cue::CarArrived:  // a friendly double toot
      return {{{.wave = Wave::Square,
                .startHz = 330,
                .endHz = 330,
                .seconds = 0.11f,
                .attack = 0.01f,
                .gain = 0.14f},
               {.wave = Wave::Square,
                .startHz = 392,
                .endHz = 392,
                .delay = 0.14f,
                .seconds = 0.14f,
                .attack = 0.01f,
                .gain = 0.14f}}};
    case Cue::Fuelling:  // a gurgle
      return {{{.startHz = 170, .endHz = 260, .seconds = 0.9f, .attack = 0.06f, .gain = 0.22f, .wobbleHz = 9},
               {.wave = Wave::Noise,
                .startHz = 900,
                .endHz = 500,
                .seconds = 0.9f,
                .attack = 0.06f,
                .gain = 0.12f,
                .wobbleHz = 7}}};
    case Cue::CashPaidOut:  // paper flutter
      return {{{.wave = Wave::Noise, .startHz = 5000, .endHz = 2500, .seconds = 0.12f, .gain = 0.22f},
               {.startHz = 880, .endHz = 880, .seconds = 0.06f, .gain = 0.07f}}};
    case Cue::CashCollected:  // a chime
      return {{{.startHz = 1318.5f, .endHz = 1318.5f, .seconds = 0.3f, .gain = 0.2f},
               {.startHz = 1760, .endHz = 1760, .delay = 0.06f, .seconds = 0.35f, .gain = 0.16f},
               {.startHz = 2637, .endHz = 2637, .seconds = 0.15f, .gain = 0.04f}}};
    case Cue::BuyStep:  // a tick
      return {{{.wave = Wave::Square,
                .startHz = 2000,
                .endHz = 2000,
                .seconds = 0.015f,
                .attack = 0.001f,
                .gain = 0.12f},
               {.startHz = 1200, .endHz = 900, .seconds = 0.03f, .attack = 0.001f, .gain = 0.12f}}};
    case Cue::PurchaseDone:  // a rising arpeggio
      return {{{.startHz = 523.3f, .endHz = 523.3f, .seconds = 0.18f, .gain = 0.2f},
               {.startHz = 659.3f, .endHz = 659.3f, .delay = 0.07f, .seconds = 0.18f, .gain = 0.2f},
               {.startHz = 784, .endHz = 784, .delay = 0.14f, .seconds = 0.2f, .gain = 0.2f},
               {.startHz = 1046.5f, .endHz = 1046.5f, .delay = 0.21f, .seconds = 0.3f, .gain = 0.2f}}};
    case Cue::UpgradeBought:  // a sparkle
      return {{{.wave = Wave::Triangle, .startHz = 880, .endHz = 1760, .seconds = 0.25f, .gain = 0.18f},
               {.startHz = 1320, .endHz = 1320, .delay = 0.1f, .seconds = 0.3f, .gain = 0.14f}}};
    case Cue::DrillHum:  // a one-second loop: whole cycles of each pitch, so it repeats seamlessly
      return {{{.wave = Wave::Triangle,
                .startHz = 110,
                .endHz = 110,
                .seconds = 1.0f,
                .attack = 0.0f,
                .gain = 0.22f,
                .sustained = true,
                .wobbleHz = 4},
               {.wave = Wave::Square,
                .startHz = 55,
                .endHz = 55,
                .seconds = 1.0f,
                .attack = 0.0f,
                .gain = 0.08f,
                .sustained = true}}};
    case Cue::OilGushing:  // a rush with a low swell under it
      return {{{.wave = Wave::Noise,
                .startHz = 300,
                .endHz = 900,
                .seconds = 1.6f,
                .attack = 0.1f,
                .gain = 0.5f,
                .wobbleHz = 3},
               {.startHz = 80, .endHz = 55, .seconds = 1.4f, .attack = 0.1f, .gain = 0.25f}}};
    case Cue::AdShown:  // two soft notes
      return {{{.startHz = 784, .endHz = 784, .seconds = 0.15f, .gain = 0.18f},
               {.startHz = 1046.5f, .endHz = 1046.5f, .delay = 0.12f, .seconds = 0.2f, .gain = 0.18f}}};
  }
  return {};
}

GameSoundIds AddGameSounds(platform::Mixer& mixer) {
  GameSoundIds ids{};
  for (std::size_t i = 0; i < kCueCount; ++i) {
    const auto cue = static_cast<Cue>(i);
    ids[i] = mixer.Add(platform::Synthesize(RecipeOf(cue), mixer.sampleRate()), MinGapSeconds(cue));
  }
  return ids;
}

}  // namespace app
