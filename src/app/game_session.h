// One game as the app plays it: the log, the player's saved settings, the ads service and the
// host with its scene. The headless run, the screenshot and the window all play through one of
// these, so they play the same game.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/effects/site_effects.h"
#include "app/frame_followers.h"
#include "app/frame_instruments.h"
#include "app/options.h"
#include "app/sound/game_audio.h"
#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/input/input_recording.h"
#include "platform/input/input_script.h"
#include "platform/scene/host.h"
#include "platform/scene_file/component_registry.h"
#include "platform/services/ads_service.h"
#include "platform/services/settings.h"

namespace app {

// Game frames are this long whatever shows them.
inline constexpr float kFrameSeconds = 1.0f / 60.0f;

// The scene's faults, one line each ("file:line: where: message"); nothing of it was played.
class SceneError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Whether someone is there to close an ad: the window has a player; headless runs and
// screenshots have nobody, so the demo ads close at once there.
enum class AdWatcher { Nobody, Player };

class GameSession {
 public:
  // Loads --scene, or the built-in site; throws SceneError when the scene has faults. An autoplay
  // run without --data-dir starts a fresh game and leaves the saved balance alone. A replay
  // passes the settings its recording began with: they are kept in memory, and the player's
  // stored settings are neither read nor changed.
  explicit GameSession(const Options& options, AdWatcher watcher = AdWatcher::Nobody,
                       const platform::RecordedSettings* replaySettings = nullptr);
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  platform::Log& log() { return log_; }
  platform::Settings& settings() { return *settings_; }
  platform::AdsService& ads() { return *ads_; }
  platform::Host& host() { return host_; }
  platform::Scene& scene() { return host_.scene(); }

  // The sound heard after every frame from now on; none by default.
  void UseAudio(std::unique_ptr<GameAudio> audio);
  GameAudio* audio() { return audio_.get(); }
  // The effects and guide fed after every frame from now on; none by default.
  void ShowEffects();
  const SiteEffects* effects() const { return effects_.get(); }
  // The scene as a screen of `viewport` pixels shows it, effects included.
  void FillDrawList(glm::ivec2 viewport, render::DrawList& list);

  // One game frame of kFrameSeconds, recorded and hashed as the options ask, then its sound and
  // effects (frame_followers.h); a scene that asked to start again does so after it.
  void RunFrame(platform::InputFrame input);
  // Whole frames for `seconds` of game time, fed by `script` on a screen of `screenSize` pixels;
  // returns how many ran.
  int RunScripted(double seconds, platform::InputScript& script, platform::Vec2 screenSize);
  // Writes the recording, if any; false after printing why it could not be.
  bool Finish() { return instruments_->Finish(); }

 private:
  platform::Log log_;
  platform::ComponentRegistry registry_;
  std::unique_ptr<platform::Settings> settings_;
  std::unique_ptr<platform::AdsService> ads_;
  platform::Host host_;
  std::string scenePath_;
  std::optional<FrameInstruments> instruments_;
  std::unique_ptr<GameAudio> audio_;
  bool newPlayer_ = false;  // no balance was stored as the game began
  std::unique_ptr<SiteEffects> effects_;
  FrameFollowers followers_;
};

// The script in `path` (an empty path gives an empty script), or nullopt after printing each
// fault with its file and line.
std::optional<platform::InputScript> LoadInputScript(const std::string& path);

}  // namespace app
