#include "game/presentation/sound_switch.h"

#include <string>

#include "platform/scene/scene.h"

namespace game {

void SoundSwitch::Toggle() {
  // Without storage (a test's scene) there is nothing to keep the choice in, so nothing changes.
  platform::Settings* settings = scene().persistentSettings();
  if (!settings) return;
  settings->SetInt(kMutedKey, IsMuted(settings) ? 0 : 1);
  ShowState();
}

void SoundSwitch::ShowState() {
  if (label) label->text = std::string(IsMuted(scene().persistentSettings()) ? kOffLabel : kOnLabel);
}

}  // namespace game
