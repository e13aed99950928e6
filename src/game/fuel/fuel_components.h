// The fuel stations a scene file may name: oil pumps, the refiner and its keyboard twin, and
// petrol pumps. The game's registration calls this next to the other subsystems' lists.
#pragma once

#include "platform/scene_file/component_registry.h"

namespace game {

void RegisterFuelComponents(platform::ComponentRegistry& registry);

}  // namespace game
