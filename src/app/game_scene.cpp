// The built-in site is the one compiled into the binary, so a page or a bare `oilsite` needs no files.
#include "app/game_scene.h"

#include "embedded/oil_site.h"
#include "game/core/tags.h"
#include "game/game_components.h"

namespace app {

platform::ComponentRegistry SceneComponents() {
  platform::ComponentRegistry registry;
  platform::RegisterEngineComponents(registry);
  game::RegisterGameComponents(registry);
  return registry;
}

platform::SceneRules GameSceneRules(const platform::ComponentRegistry& components) {
  return {components, game::tags::IsKnownTag};
}

std::vector<platform::SceneFault> LoadGameScene(platform::Host& host,
                                                const platform::ComponentRegistry& components,
                                                const std::string& path) {
  const platform::SceneRules rules = GameSceneRules(components);
  platform::SceneLoad load =
      path.empty() ? platform::LoadSceneText("oil_site.json", scenes::kOilSite, rules, host.NewScene())
                   : platform::LoadSceneFile(path, rules, host.NewScene());
  if (load.scene) host.LoadScene(std::move(load.scene));
  return std::move(load.faults);
}

}  // namespace app
