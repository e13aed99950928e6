// The game's sound and vibration in the page. The sound is heard from the start (so vibration
// follows the game at once), but reaches the speakers only once the page starts it at the player's
// first touch, click or key: browsers let a page play sound only after that.
#pragma once

#include <memory>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace app {

class GameAudio;

class WebSound {
 public:
  WebSound(float frameSeconds, platform::Log& log);
  ~WebSound();

  // Opens the browser's audio; later calls do nothing.
  void Start();
  // What hears the game's frames.
  GameAudio& audio() { return *audio_; }
  // For the page's read-out: whether the audio is started and playing, and the vibrations asked for.
  nlohmann::json State() const;

 private:
  std::unique_ptr<GameAudio> audio_;
  platform::Log& log_;
  bool started_ = false;
  int vibrations_ = 0;
};

}  // namespace app
