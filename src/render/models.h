// The shape of every mesh kind: the engine's primitives and the game's small procedural models.
#pragma once

#include "render/draw_list.h"
#include "render/mesh_builder.h"

namespace render {

MeshData BuildMesh(MeshKind kind);

}  // namespace render
