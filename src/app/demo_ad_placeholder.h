// What the demo ads service shows instead of an ad: a dark panel over the whole screen that says
// it is an advertisement, with a close button. It sits on a screen canvas of its own above the
// game's UI, so it takes every press (the joystick gets none) while it shows, and it survives a
// change of scene like a real ad's view would.
#pragma once

#include <functional>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui_element.h"

namespace app {

class DemoAdPlaceholder : public platform::Behaviour<DemoAdPlaceholder> {
 public:
  static constexpr std::string_view kTypeName = "DemoAdPlaceholder";
  // Above every canvas the game's scenes use.
  static constexpr int kSortOrder = 100;

  // Runs once, when the player closes the placeholder, with how long it showed in game time.
  using ClosedCallback = std::function<void(double shownSeconds)>;

  // Builds the placeholder in `scene` and shows it from this frame on.
  static DemoAdPlaceholder& Show(platform::Scene& scene, std::string_view title, ClosedCallback onClosed);

  // Keeps the panel the size of the screen (windows resize) and counts the time shown.
  void Update() override;

 private:
  void FitToScreen();
  void Close();

  ClosedCallback onClosed_;
  platform::Ref<platform::UiElement> backdrop_;
  double shownSeconds_ = 0.0;
};

}  // namespace app
