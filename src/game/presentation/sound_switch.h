// The HUD's sound button: each press switches the game's sound (and the page's vibration) off or
// on again, shows which on its label, and keeps the choice in the settings, so the next run starts
// the same way. It only keeps the choice; whatever plays sound reads it from the settings.
#pragma once

#include <string_view>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/services/settings.h"
#include "platform/ui/ui_graphics.h"

namespace game {

class SoundSwitch : public platform::Behaviour<SoundSwitch> {
 public:
  static constexpr std::string_view kTypeName = "SoundSwitch";
  static constexpr std::string_view kMutedKey = "SoundMuted";
  static constexpr std::string_view kOnLabel = "SOUND";
  static constexpr std::string_view kOffLabel = "MUTED";

  platform::Ref<platform::Text> label;

  template <class V>
  void Fields(V& v) {
    v("label", label);
  }
  template <class V>
  static void Operations(V& v) {
    v("Toggle", &SoundSwitch::Toggle);
  }

  static bool IsMuted(const platform::Settings* settings) {
    return settings && settings->GetInt(kMutedKey, 0) != 0;
  }

  void Start() override { ShowState(); }
  void Toggle();

 private:
  void ShowState();
};

}  // namespace game
