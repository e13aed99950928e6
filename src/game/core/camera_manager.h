// The manager that switches between the site camera and the drill cameras. Its cameras come
// with the drill sequence.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/ref.h"

namespace game {

class CameraManager : public platform::Behaviour<CameraManager> {
 public:
  static constexpr std::string_view kTypeName = "CameraManager";
  static inline platform::Ref<CameraManager> instance;

  void Awake() override { instance = this; }
};

}  // namespace game
