// Flat things lying on the ground (the yard, its pads, road paint, puddles) are drawn before the rest
// of the scene, lowest first, each over the ones below whatever the depth buffer holds. Layers a
// centimetre apart cannot be told apart by depth on every renderer: a browser's software WebGL
// draws a lower, larger layer over a pad when the large one is clipped at the near plane. By height
// they keep one stable order everywhere.
#pragma once

#include <optional>

#include "render/draw_list.h"
#include "render/mesh_library.h"

namespace render {

// Anything whose whole world bounds stay this close above the ground (or below it) is a layer of it.
inline constexpr float kGroundLayerReach = 0.05f;

// The height of the top of an opaque instance that lies on the ground as a layer of it; nullopt for
// anything else, which is drawn by depth as usual.
std::optional<float> GroundLayerTop(const MeshInstance& mesh, const MeshRange& range, float groundHeight);

}  // namespace render
