// The sound button's switch: its label shows the stored choice from the start, each press flips the
// choice and keeps it, and without storage it leaves everything as it is.
#include "game/presentation/sound_switch.h"

#include <gtest/gtest.h>

#include "platform/services/settings.h"
#include "platform/ui/ui_graphics.h"
#include "support/host_fixture.h"

namespace {

class SoundSwitchTest : public testing_support::HostFixture {
 protected:
  game::SoundSwitch& Button() {
    platform::GameObject& button = scene().CreateObject("SoundButton");
    label = &scene().CreateObject("Label", &button).AddComponent<platform::Text>();
    auto& sound = button.AddComponent<game::SoundSwitch>();
    sound.label = label;
    Frames(1);
    return sound;
  }

  platform::MemorySettings settings;
  platform::Text* label = nullptr;
};

TEST_F(SoundSwitchTest, TheLabelShowsTheStoredChoiceFromTheStart) {
  for (const int stored : {0, 1}) {
    settings.SetInt(game::SoundSwitch::kMutedKey, stored);
    host().UsePersistentSettings(&settings);
    Button();
    EXPECT_EQ(label->text, stored ? "MUTED" : "SOUND");
  }
}

TEST_F(SoundSwitchTest, EachPressFlipsTheChoiceAndKeepsIt) {
  host().UsePersistentSettings(&settings);
  game::SoundSwitch& sound = Button();
  EXPECT_FALSE(game::SoundSwitch::IsMuted(&settings));
  sound.Toggle();
  EXPECT_EQ(settings.GetInt(game::SoundSwitch::kMutedKey), 1);
  EXPECT_EQ(label->text, "MUTED");
  sound.Toggle();
  EXPECT_EQ(settings.GetInt(game::SoundSwitch::kMutedKey), 0);
  EXPECT_EQ(label->text, "SOUND");
}

TEST_F(SoundSwitchTest, WithoutStorageAPressChangesNothing) {
  game::SoundSwitch& sound = Button();
  sound.Toggle();
  EXPECT_EQ(label->text, "SOUND");
  EXPECT_FALSE(game::SoundSwitch::IsMuted(nullptr));
}

}  // namespace
