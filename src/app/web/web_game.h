// The game as the page plays it: the built-in site on the engine's host, saved to local storage,
// drawn into the page's canvas and driven by its touches, mouse and keys.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "app/effects/site_effects.h"
#include "app/frame_followers.h"
#include "app/web/browser_input.h"
#include "app/web/web_canvas.h"
#include "app/web/web_sound.h"
#include "platform/core/log.h"
#include "platform/input/input_recording.h"
#include "platform/scene/frame_pacer.h"
#include "platform/scene/host.h"
#include "platform/scene_file/component_registry.h"
#include "platform/services/ads_service.h"
#include "platform/services/web/local_storage_settings.h"
#include "render/draw_list.h"
#include "render/renderer.h"

namespace app {

class WebGame {
 public:
  // Throws std::runtime_error when there is no WebGL2 or the built-in site does not load. With
  // `demoAds` every ad is ready and shows as a placeholder the player closes; without, none shows.
  WebGame(const char* canvasSelector, bool demoAds);

  // One display frame: the whole game frames owed since the last one, then one picture.
  void Frame(double nowMs);
  // The tab was hidden or shown again: nothing runs while hidden, and no time is owed afterwards.
  void SetHidden(bool hidden);
  // Keeps drawing the site as it loaded without running game time, as `oilsite --screenshot
  // --seconds 0` draws it, so the page's picture can be held against the desktop's.
  void HoldStill() { still_ = true; }

  // The player's first touch, click or key: the browser lets sound start now.
  void StartSound() { sound_.Start(); }

  // A small JSON read-out for the page's tests and figures.
  std::string State();
  // Every frame's input since the page loaded, as an input recording (input_recording.h); it stops
  // growing once a replay has begun.
  std::string Recording() const { return recorder_.Text(); }
  // Loads the site afresh with the recording's settings (kept in memory: the page's storage is
  // left alone), plays every frame of it at once, and goes on from there with the player's input.
  // JSON: {"errors": ["line N: ..."], "hashes": ["hash T X", ...] every `hashEvery` seconds, "frames"}.
  std::string Replay(std::string_view text, double hashEvery);
  bool hasDrawn() const { return frames_ > 0; }

 private:
  platform::Log log_;
  platform::ComponentRegistry registry_;
  platform::LocalStorageSettings settings_;
  std::unique_ptr<platform::MemorySettings> replaySettings_;
  // Before the host, so the service outlives the placeholders it puts in the scene.
  std::unique_ptr<platform::AdsService> ads_;
  std::unique_ptr<platform::Host> host_;  // a replay starts a new one
  WebCanvas canvas_;
  render::Renderer renderer_;
  BrowserInput input_;
  platform::InputRecorder recorder_;
  render::DrawList list_;
  platform::FramePacer pacer_;
  WebSound sound_{pacer_.frameSeconds(), log_};
  // Made before the site loads, while a new player's storage still holds no balance.
  SiteEffects effects_;
  // The recorder drops out once a replay has begun.
  FrameFollowers followers_{&recorder_, &sound_.audio(), &effects_};
  double lastMs_ = -1.0;
  bool hidden_ = false;
  bool still_ = false;
  long frames_ = 0;
  double workMs_ = 0.0;
};

}  // namespace app
