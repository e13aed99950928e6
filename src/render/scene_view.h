// Turns what a scene holds into the renderer's draw list: its live mesh renderers, the walk of their
// animators, the camera that draws, world-space labels and gauges, the screen UI and the floating
// joystick. It only reads the scene; nothing it does changes a game's state, so a picture can be
// taken at any moment without changing what happens next.
#pragma once

#include <glm/glm.hpp>

#include "render/draw_list.h"

namespace platform {
class Scene;
}

namespace render {

// Replaces the contents of `list` (keeping its storage) with the scene as seen on a screen of
// `viewport` pixels. UI items are laid out in pixels (uiScale 1).
void FillDrawList(const platform::Scene& scene, glm::ivec2 viewport, DrawList& list);

}  // namespace render
