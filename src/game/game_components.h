// The game's component classes that scene files may name.
#pragma once

#include "platform/scene_file/component_registry.h"

namespace game {

void RegisterGameComponents(platform::ComponentRegistry& registry);

}  // namespace game
