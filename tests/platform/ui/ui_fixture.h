// Small UI scenes for tests: elements placed by their screen rectangle, and pointer input.
#pragma once

#include <string>

#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui_element.h"
#include "support/host_fixture.h"

namespace testing_support {

class UiFixture : public HostFixture {
 protected:
  static constexpr platform::Vec2 kScreen{1280.0f, 720.0f};

  // An element hanging from the top left corner of the screen (no canvas: one unit is a pixel).
  platform::GameObject& ScreenElement(std::string name, platform::Vec2 topLeft, platform::Vec2 size,
                                      platform::GameObject* parent = nullptr) {
    platform::GameObject& object = scene().CreateObject(std::move(name), parent);
    auto& element = object.AddComponent<platform::UiElement>();
    element.anchor = {0.0f, 1.0f};
    element.pivot = {0.0f, 1.0f};
    element.size = size;
    element.SetAnchoredPosition({topLeft.x, -topLeft.y});
    return object;
  }

  static platform::InputFrame Pointer(platform::Vec2 position) {
    platform::InputFrame frame;
    frame.pointerHeld = true;
    frame.pointerPosition = position;
    frame.screenSize = kScreen;
    return frame;
  }

  static platform::InputFrame Touches(std::vector<platform::Touch> touches) {
    platform::InputFrame frame;
    frame.touches = std::move(touches);
    frame.screenSize = kScreen;
    return frame;
  }

  // A press at `from`, held while moving to `to`, then released: four frames.
  void Tap(platform::Vec2 from, platform::Vec2 to) {
    Frames(1, Pointer(from));
    Frames(1, Pointer(to));
    Frames(1);
  }
};

}  // namespace testing_support
