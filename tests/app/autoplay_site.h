// The built-in site (or a variant of its text) played by the autoplayer at the fixed step, watched by
// the play observer, with settings in memory: every run starts a fresh game.
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "app/autoplay/auto_player.h"
#include "app/report/play_observer.h"
#include "app/report/play_record.h"
#include "game/default_site_fixture.h"

namespace app_testing {

class AutoplaySite : public testing_support::DefaultSiteFixture {
 protected:
  static constexpr platform::Vec2 kScreen{1280.0f, 720.0f};

  // Each site starts a fresh game: nothing stored yet.
  bool LoadSite(std::string_view text) {
    stores_.push_back(std::make_unique<platform::MemorySettings>());
    host().UsePersistentSettings(stores_.back().get());
    platform::SceneLoad load = platform::LoadSceneText("site.json", text, rules, host().NewScene());
    for (const auto& fault : load.faults) ADD_FAILURE() << fault.ToString();
    if (!load.scene) return false;
    host().LoadScene(std::move(load.scene));
    observer.emplace(scene());
    return true;
  }

  // Plays until `seconds` of game time, or until `stop` holds for the record so far.
  template <class Stop>
  void PlayUntil(double seconds, Stop stop) {
    const int frames = static_cast<int>(seconds / kDt + 0.5);
    for (int i = 0; i < frames && !stop(); ++i) {
      host().RunFrame(kDt, player.NextFrame(scene(), kScreen));
      observer->AfterFrame(scene(), 0.0f);
    }
  }
  void Play(double seconds) {
    PlayUntil(seconds, [] { return false; });
  }
  app::PlayRecord Finish() { return observer->Finish(scene()); }

  app::AutoPlayer player{1};
  std::optional<app::PlayObserver> observer;

 private:
  std::vector<std::unique_ptr<platform::MemorySettings>> stores_;  // kept while a scene may hold one
};

}  // namespace app_testing
