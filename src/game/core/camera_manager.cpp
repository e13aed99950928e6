#include "game/core/camera_manager.h"

#include "game/core/game_manager.h"
#include "game/expansion/drill_site.h"

namespace game {

// The drill rig gives the view back through here as it finishes; a part that is missing is
// skipped alone, so the rest of the finish still runs.
void CameraManager::ActivateMainCam() {
  if (mainCamera) mainCamera->SetActive(true);
  if (!GameManager::instance) return;
  if (const auto drillCamera = SitePart(drillCameras, GameManager::instance->drillId))
    drillCamera->SetActive(false);
}

}  // namespace game
