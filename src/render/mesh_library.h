// Every mesh kind built once and uploaded into one vertex and one index buffer, so switching kinds
// between draws switches only an index range.
#pragma once

#include <array>
#include <cstddef>

#include <glm/glm.hpp>

#include "render/draw_list.h"
#include "render/gl_objects.h"

namespace render {

struct MeshRange {
  GLsizei indexCount = 0;
  std::size_t firstIndex = 0;
  glm::vec3 boundsMin{0.0f};
  glm::vec3 boundsMax{0.0f};
};

class MeshLibrary {
 public:
  MeshLibrary();

  const MeshRange& Range(MeshKind kind) const { return ranges_[static_cast<std::size_t>(kind)]; }
  // Points vertex attributes 0..4 at the shared vertices and binds the indices, into the bound vertex array.
  void AttachTo(GLuint vertexArray) const;

 private:
  GlBuffer vertices_;
  GlBuffer indices_;
  std::array<MeshRange, kMeshKindCount> ranges_{};
};

}  // namespace render
