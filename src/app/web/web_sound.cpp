#include "app/web/web_sound.h"

#include <emscripten.h>

#include <memory>
#include <string_view>

#include "app/sound/game_audio.h"
#include "platform/audio/openal_output.h"

namespace app {
namespace {

// clang-format off
// A browser without vibration (most desktops, some phones) is left alone.
EM_JS(void, Vibrate, (const int* pattern, int count), {
  if (typeof navigator.vibrate !== 'function') return;
  navigator.vibrate(Array.from(HEAP32.subarray(pattern >> 2, (pattern >> 2) + count)));
});
// clang-format on

}  // namespace

WebSound::WebSound(float frameSeconds, platform::Log& log)
    : audio_(std::make_unique<GameAudio>(frameSeconds)), log_(log) {
  audio_->FeelThrough([this](std::span<const int> pattern) {
    ++vibrations_;
    Vibrate(pattern.data(), static_cast<int>(pattern.size()));
  });
}

WebSound::~WebSound() = default;

void WebSound::Start() {
  if (started_) return;
  started_ = true;
  audio_->PlayThrough(std::make_unique<platform::OpenAlOutput>(
      audio_->mixer().sampleRate(), [this](std::string_view line) { log_.Write(line); }));
}

nlohmann::json WebSound::State() const {
  return {{"started", started_},
          {"playing", audio_->outputOpen()},
          {"muted", audio_->mixer().muted()},
          {"vibrations", vibrations_}};
}

}  // namespace app
