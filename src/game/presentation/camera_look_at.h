// Keeps its object turned the way the main camera looks, so a flat thing in the world (a label
// over a worker or a station) shows its face squarely. Every such object gets the same rotation,
// wherever it is on the screen: it lies parallel to the picture rather than pointing at the camera.
#pragma once

#include <string_view>

#include "platform/core/component.h"

namespace game {

class CameraLookAt : public platform::Behaviour<CameraLookAt> {
 public:
  static constexpr std::string_view kTypeName = "CameraLookAt";

  void Update() override;
};

}  // namespace game
