#include "game/expansion/drill_site.h"

#include "game/core/camera_manager.h"
#include "game/core/game_manager.h"
#include "game/core/scene_manager_lookup.h"
#include "game/core/unlock_manager.h"

namespace game {

std::vector<std::string> DrillSpecification::LoadProblems() const {
  std::vector<std::string> problems;
  CheckIdInList(scene(), "unlockId", unlockId, "drillComponents", &UnlockManager::drillComponents, problems);
  CheckIdInList(scene(), "unlockId", unlockId, "drillCameras", &CameraManager::drillCameras, problems);
  CheckIdInList(scene(), "unlockId", unlockId, "flowParticle", &GameManager::flowParticle, problems);
  return problems;
}

}  // namespace game
