#include "app/check_scene_run.h"

#include <iostream>

#include "app/game_scene.h"
#include "platform/scene_file/scene_file.h"

namespace app {

int RunCheckScene(const std::string& path) {
  const platform::ComponentRegistry registry = SceneComponents();
  const platform::SceneCheck check = platform::CheckSceneFile(path, GameSceneRules(registry));
  for (const platform::SceneFault& fault : check.faults) std::cout << fault.ToString() << "\n";
  if (!check.ok()) {
    std::cout << check.faults.size() << (check.faults.size() == 1 ? " fault\n" : " faults\n");
    return 1;
  }
  std::cout << check.SummaryLine() << "\n";
  return 0;
}

}  // namespace app
