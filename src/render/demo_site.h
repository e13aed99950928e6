// Showcase frames built straight as draw lists: a small oil site for looking at the renderer, and a
// busy late-game site for measuring it. Used by the render tests and the render benchmark.
#pragma once

#include <glm/glm.hpp>

#include "render/draw_list.h"

namespace render {

// About fifty objects: pumps, refiner, petrol pumps, cars, trees, a worker carrying cans, labels, HUD.
DrawList DemoSite(glm::ivec2 viewport);
// Every station, 8 carrying workers, 6 cars and 200 cans.
DrawList CrowdedSite(glm::ivec2 viewport);

}  // namespace render
