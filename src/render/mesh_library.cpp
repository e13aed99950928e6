// Builds and uploads the meshes of all kinds at once.
#include "render/mesh_library.h"

#include <cstdint>
#include <vector>

#include "render/gl_state.h"
#include "render/models.h"

namespace render {

// Packs every mesh kind into one shared vertex buffer and one index buffer, recording for each
// kind where its indices start, how many there are and its bounds. AttachTo then wires both
// buffers into a vertex array, so one vertex array can draw any kind by its range. Construction
// needs a current GL context.
MeshLibrary::MeshLibrary() : vertices_(GlBuffer::Generate()), indices_(GlBuffer::Generate()) {
  std::vector<Vertex> allVertices;
  std::vector<std::uint32_t> allIndices;
  for (int k = 0; k < kMeshKindCount; ++k) {
    const MeshData mesh = BuildMesh(static_cast<MeshKind>(k));
    // Indices are stored absolute: GLES 3.0 has no base-vertex draws.
    const auto base = static_cast<std::uint32_t>(allVertices.size());
    // The first index counts indices, not bytes, and is read before this mesh's are appended.
    // After a first mesh of 24 vertices and 36 indices, the second starts at index 36 and its
    // index 0 is stored as 24.
    ranges_[static_cast<std::size_t>(k)] = MeshRange{
        .indexCount = static_cast<GLsizei>(mesh.indices.size()),
        .firstIndex = allIndices.size(),
        .boundsMin = mesh.boundsMin,
        .boundsMax = mesh.boundsMax,
    };
    allVertices.insert(allVertices.end(), mesh.vertices.begin(), mesh.vertices.end());
    for (const std::uint32_t index : mesh.indices) allIndices.push_back(base + index);
  }
  glBindBuffer(GL_ARRAY_BUFFER, vertices_.Get());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(allVertices.size() * sizeof(Vertex)),
               allVertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_.Get());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(allIndices.size() * sizeof(std::uint32_t)),
               allIndices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Leaves the vertex array and the vertex buffer bound on return.
void MeshLibrary::AttachTo(GLuint vertexArray) const {
  glBindVertexArray(vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, vertices_.Get());
  EnableFloatAttribute<Vertex>(0, 3, offsetof(Vertex, position));
  EnableFloatAttribute<Vertex>(1, 3, offsetof(Vertex, normal));
  EnableFloatAttribute<Vertex>(2, 3, offsetof(Vertex, colour));
  EnableFloatAttribute<Vertex>(3, 1, offsetof(Vertex, tint));
  EnableFloatAttribute<Vertex>(4, 4, offsetof(Vertex, swing));
  // The vertex array itself remembers this binding, so it must be bound first and the index buffer
  // must not be unbound while it is.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_.Get());
}

}  // namespace render
