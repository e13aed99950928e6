// Keeps its object turned the way the main camera looks, so a flat thing in the world (a label
// over a worker or a station) shows its face squarely. Every such object gets the same rotation,
// wherever it is on the screen: it lies parallel to the picture rather than pointing at the camera.
#pragma once

#include <cstdint>
#include <limits>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace game {

class CameraLookAt : public platform::Behaviour<CameraLookAt> {
 public:
  static constexpr std::string_view kTypeName = "CameraLookAt";

  void Update() override;

 private:
  // The facing made for the camera's last forward direction: a camera that does not turn costs
  // no new rotation a frame.
  platform::Vec3 facedForward_{std::numeric_limits<float>::quiet_NaN()};
  platform::Quat facing_ = platform::kIdentity;
  // The pose stamp that setting the facing gave: while it holds, nothing above or on the object
  // has moved, and setting the same facing again would give the same rotation.
  std::uint64_t facedStamp_ = 0;
};

}  // namespace game
