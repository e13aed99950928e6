// The manager that switches between the site camera and the drill cameras. A drill camera
// outranks the main one while its object is active, so giving the view back is switching the
// drill camera off.
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

namespace game {

class CameraManager : public platform::Behaviour<CameraManager> {
 public:
  static constexpr std::string_view kTypeName = "CameraManager";
  static inline platform::Ref<CameraManager> instance;

  platform::Ref<platform::GameObject> mainCamera;
  std::vector<platform::Ref<platform::GameObject>> drillCameras;  // by drill id

  template <class V>
  void Fields(V& v) {
    v("mainCamera", mainCamera);
    v("drillCameras", drillCameras);
  }
  template <class V>
  static void Operations(V& v) {
    v("ActivateMainCam", &CameraManager::ActivateMainCam);
  }

  void Awake() override { instance = this; }

  // The main camera on, and the camera of the site GameManager's drillId names off.
  void ActivateMainCam();
};

}  // namespace game
