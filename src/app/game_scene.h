// The scene a game starts from: the built-in site or a scene file, held to every component class
// and tag that the engine and the game know. The desktop app and the page both load through here.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/host.h"
#include "platform/scene_file/component_registry.h"
#include "platform/scene_file/scene_file.h"

namespace app {

// Every component class a scene file can name: the engine's and the game's.
platform::ComponentRegistry SceneComponents();

// What a scene may hold: the classes in `components` (kept by reference) and the game's tags.
platform::SceneRules GameSceneRules(const platform::ComponentRegistry& components);

// Loads the scene file at `path`, or the built-in site when `path` is empty, and makes it the
// host's scene. A scene with faults is never loaded: its faults come back and the host is left as
// it was; no faults means the scene is playing.
std::vector<platform::SceneFault> LoadGameScene(platform::Host& host,
                                                const platform::ComponentRegistry& components,
                                                const std::string& path = {});

}  // namespace app
