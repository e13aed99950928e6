// Blob shadows: a soft dark ellipse on the ground under each shadow-casting instance, sized from its
// mesh's footprint and fading as it rises. Cheap on a software rasteriser, and it reads well from above.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "render/draw_list.h"
#include "render/gl_objects.h"
#include "render/mesh_library.h"
#include "render/shader_program.h"

namespace render {

class ShadowPass {
 public:
  explicit ShadowPass(ShaderDialect dialect);

  // Over what is already drawn, with depth test and no depth writes.
  void Draw(const DrawList& list, const MeshLibrary& meshes);

 private:
  struct Blob {
    glm::vec4 centreAndAxisU;  // centre x, z; first half-axis x, z
    glm::vec4 axisVAndAlpha;   // second half-axis x, z; opacity
  };

  GlProgram program_;
  GlVertexArray vertexArray_;
  GlBuffer cornerBuffer_;
  GlBuffer blobBuffer_;
  GLint viewProjection_, groundHeight_;
  std::vector<Blob> blobs_;
};

}  // namespace render
