// The game as the page plays it: the built-in site on the engine's host, saved to local storage,
// drawn into the page's canvas and driven by its touches, mouse and keys.
#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "app/web/browser_input.h"
#include "app/web/web_canvas.h"
#include "app/web/web_sound.h"
#include "platform/core/log.h"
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

  // The player's first touch, click or key: the browser lets sound start now.
  void StartSound() { sound_.Start(); }

  // A small JSON read-out for the page's tests and figures.
  std::string State();
  bool hasDrawn() const { return frames_ > 0; }

 private:
  platform::Log log_;
  platform::ComponentRegistry registry_;
  platform::LocalStorageSettings settings_;
  // Before the host, so the service outlives the placeholders it puts in the scene.
  std::unique_ptr<platform::AdsService> ads_;
  platform::Host host_;
  WebCanvas canvas_;
  render::Renderer renderer_;
  BrowserInput input_;
  render::DrawList list_;
  platform::FramePacer pacer_;
  WebSound sound_{pacer_.frameSeconds(), log_};
  double lastMs_ = -1.0;
  bool hidden_ = false;
  long frames_ = 0;
  double workMs_ = 0.0;
};

}  // namespace app
