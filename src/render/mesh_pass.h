// Draws the frame's mesh instances: the ground's flat layers first, lowest first (ground_layers.h),
// then the other opaque ones grouped by kind into instanced draws and the transparent ones back to
// front, both in render-queue order, honouring blend and depth-write flags.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "render/draw_list.h"
#include "render/gl_objects.h"
#include "render/mesh_library.h"
#include "render/shader_program.h"

namespace render {

class MeshPass {
 public:
  explicit MeshPass(ShaderDialect dialect);

  // Orders the instances and uploads their data; once per frame, before the three draws.
  void Prepare(const DrawList& list);
  // The ground's layers, each over the last; blob shadows fall on them.
  void DrawGround(const DrawList& list);
  // The rest of the queues up to the engine's opaque limit (2500).
  void DrawGeometry(const DrawList& list);
  // Queues above it, sorted far to near within each queue.
  void DrawTransparent(const DrawList& list);

  const MeshLibrary& Meshes() const { return meshes_; }
  int DrawCallsLastFrame() const { return drawCalls_; }

 private:
  // Per-instance data as the vertex shader reads it.
  struct Instance {
    glm::mat4 world;
    glm::vec4 colour;
    glm::vec4 params;  // x: fill amount or -1, y: stride now (walk amount times the sine of the phase)
  };
  // Consecutive instances that share a mesh and a GL state: one instanced draw.
  struct Run {
    MeshKind mesh;
    bool blend;
    bool depthWrite;
    bool ground;  // drawn over whatever depth is there
    std::size_t first;
    std::size_t count;
  };

  void BuildRuns(const DrawList& list, std::size_t begin, std::size_t end, bool ground);
  void DrawRuns(const DrawList& list, std::size_t firstRun, std::size_t endRun);

  MeshLibrary meshes_;
  GlProgram program_;
  GlVertexArray vertexArray_;
  GlBuffer instanceBuffer_;
  GLint viewProjection_, toLight_, lightColour_, skyAmbient_, groundAmbient_, cameraPosition_, fillRange_;

  std::vector<std::size_t> order_;                // indices into the draw list's meshes, in draw order
  std::vector<std::optional<float>> groundTops_;  // by draw-list index: the top of a ground layer
  std::vector<Instance> instances_;
  std::vector<Run> runs_;
  std::size_t groundRuns_ = 0;    // runs_[0, groundRuns_) draw before the shadows
  std::size_t geometryRuns_ = 0;  // runs_[groundRuns_, geometryRuns_) after them
  int drawCalls_ = 0;
};

}  // namespace render
