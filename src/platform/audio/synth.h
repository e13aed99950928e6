// Sounds made from short recipes instead of files: each recipe is a few tones laid over each other,
// each a wave that glides between two pitches under an attack-and-fade envelope.
#pragma once

#include <vector>

namespace platform {

enum class Wave { Sine, Triangle, Square, Noise };

struct Tone {
  Wave wave = Wave::Sine;
  float startHz = 440.0f;  // the pitch glides exponentially from here ...
  float endHz = 440.0f;    // ... to here over the tone's length (noise: the filter's cut-off)
  float delay = 0.0f;      // seconds from the start of the sound
  float seconds = 0.1f;
  float attack = 0.005f;  // seconds to full gain; then it fades to silence by the end
  float gain = 0.5f;
  bool sustained = false;  // holds full gain to the end instead of fading: a loop's tone
  float wobbleHz = 0.0f;   // a slow swell of the gain, for hums and gushes
};

struct SoundRecipe {
  std::vector<Tone> tones;
  float seconds() const;  // the end of the last tone
};

// The recipe's samples at `sampleRate`, mono, in -1..1. The same recipe always gives the same samples.
std::vector<float> Synthesize(const SoundRecipe& recipe, int sampleRate);

}  // namespace platform
