// The GL state settings that several passes make alike: float vertex attributes read from structs,
// and the alpha blend that transparent meshes and the overlay share.
#pragma once

#include <cstddef>

#include "render/gl.h"

namespace render {

// Points attribute `location` at `components` floats, `offset` bytes into each Element of the bound
// array buffer.
template <typename Element>
void PointFloatAttribute(GLuint location, GLint components, std::size_t offset) {
  glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, sizeof(Element),
                        reinterpret_cast<const void*>(offset));
}

// The same, and turns the attribute on in the bound vertex array.
template <typename Element>
void EnableFloatAttribute(GLuint location, GLint components, std::size_t offset) {
  glEnableVertexAttribArray(location);
  PointFloatAttribute<Element>(location, components, offset);
}

// Colour blends by the source's alpha, and alpha itself lays over the destination's, so a picture read
// back stays opaque wherever something opaque lies beneath.
inline void EnableAlphaBlending() {
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace render
