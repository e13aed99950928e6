// One instanced quad per shadow; the ellipse and its soft edge come from the fragment shader.
#include "render/shadow_pass.h"

#include <glm/gtc/type_ptr.hpp>

#include "render/gl_state.h"
#include "render/ground_layers.h"

namespace render {
namespace {

// Gathers one blob per shadow-casting mesh on the CPU, then draws them all as instances of one
// quad lying just above the ground. Each blob packs a ground centre, two ground-plane half axes
// and an opacity into two vec4s, which the vertex shader unpacks in the same order. The draw
// blends without writing depth and afterwards puts culling, depth writes and blending back for the
// passes that follow.
const char* const kVertexShader = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iCentreAndAxisU;
layout(location = 2) in vec4 iAxisVAndAlpha;

uniform mat4 uViewProjection;
uniform float uGroundHeight;

out vec2 vCorner;
out float vAlpha;

void main() {
  vec2 ground = iCentreAndAxisU.xy + iCentreAndAxisU.zw * aCorner.x + iAxisVAndAlpha.xy * aCorner.y;
  vCorner = aCorner;
  vAlpha = iAxisVAndAlpha.z;
  gl_Position = uViewProjection * vec4(ground.x, uGroundHeight, ground.y, 1.0);
}
)";

// Corners run from -1 to 1, so length 1 traces an ellipse touching the quad's sides. Opacity is
// full up to 0.35 and zero from 1 on; a quad corner, at about 1.41, is invisible.
const char* const kFragmentShader = R"(
in vec2 vCorner;
in float vAlpha;

layout(location = 0) out vec4 fragColour;

void main() {
  float falloff = 1.0 - smoothstep(0.35, 1.0, length(vCorner));
  fragColour = vec4(0.05, 0.07, 0.12, vAlpha * falloff);
}
)";

// Shadows start a touch beyond the footprint and vanish for things a few metres up.
constexpr float kFootprintGrowth = 1.4f;
// A mesh whose bottom is 1.5 above the ground gets 1 - 1.5 / 3 = 0.5 of the strength; at 3 or more
// it gets none.
constexpr float kFadeHeight = 3.0f;
// Keeps the quads from fighting for depth with a ground surface at exactly groundHeight.
constexpr float kLift = 0.02f;

}  // namespace

ShadowPass::ShadowPass(ShaderDialect dialect)
    : program_(BuildProgram(dialect, kVertexShader, kFragmentShader)),
      vertexArray_(GlVertexArray::Generate()),
      cornerBuffer_(GlBuffer::Generate()),
      blobBuffer_(GlBuffer::Generate()),
      viewProjection_(UniformLocation(program_, "uViewProjection")),
      groundHeight_(UniformLocation(program_, "uGroundHeight")) {
  glBindVertexArray(vertexArray_.Get());
  constexpr float kCorners[] = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
  glBindBuffer(GL_ARRAY_BUFFER, cornerBuffer_.Get());
  glBufferData(GL_ARRAY_BUFFER, sizeof(kCorners), kCorners, GL_STATIC_DRAW);
  // An attribute remembers the buffer bound when it is set up, so the corner attribute must be
  // declared before blobBuffer_ is bound.
  EnableFloatAttribute<glm::vec2>(0, 2, 0);
  glBindBuffer(GL_ARRAY_BUFFER, blobBuffer_.Get());
  EnableFloatAttribute<Blob>(1, 4, offsetof(Blob, centreAndAxisU));
  // A divisor of 1 advances the attribute once per instance; otherwise each corner of the quad
  // would read a different blob.
  glVertexAttribDivisor(1, 1);
  EnableFloatAttribute<Blob>(2, 4, offsetof(Blob, axisVAndAlpha));
  glVertexAttribDivisor(2, 1);
  glBindVertexArray(0);
}

void ShadowPass::Draw(const DrawList& list, const MeshLibrary& meshes) {
  blobs_.clear();
  const float ground = list.environment.groundHeight;
  for (const MeshInstance& mesh : list.meshes) {
    // A layer of the ground lies on its own shadow.
    const MeshRange& range = meshes.Range(mesh.mesh);
    if (!mesh.castShadow || mesh.mesh == MeshKind::Plane || GroundLayerTop(mesh, range, ground)) continue;
    const glm::vec3 centre =
        glm::vec3(mesh.world * glm::vec4(0.5f * (range.boundsMin + range.boundsMax), 1.0f));
    const glm::vec3 half = 0.5f * (range.boundsMax - range.boundsMin) * kFootprintGrowth;
    const glm::vec3 axisU = glm::vec3(mesh.world[0]) * half.x;
    const glm::vec3 axisV = glm::vec3(mesh.world[2]) * half.z;
    const float bottom = (mesh.world * glm::vec4(0.0f, range.boundsMin.y, 0.0f, 1.0f)).y;
    const float fade = glm::clamp(1.0f - (bottom - ground) / kFadeHeight, 0.0f, 1.0f);
    const float alpha = list.environment.shadowStrength * fade * mesh.material.colour.a;
    if (alpha <= 0.0f) continue;
    blobs_.push_back(
        Blob{glm::vec4(centre.x, centre.z, axisU.x, axisU.z), glm::vec4(axisV.x, axisV.z, alpha, 0.0f)});
  }
  if (blobs_.empty()) return;

  glUseProgram(program_.Get());
  const glm::mat4 viewProjection = list.camera.ViewProjection();
  glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform1f(groundHeight_, ground + kLift);
  glBindVertexArray(vertexArray_.Get());
  glBindBuffer(GL_ARRAY_BUFFER, blobBuffer_.Get());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(blobs_.size() * sizeof(Blob)), blobs_.data(),
               GL_STREAM_DRAW);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  // Drawn on the ground's layers before anything stands on them, so no layer's depth can hide them.
  glDepthMask(GL_FALSE);
  glDepthFunc(GL_ALWAYS);
  glDisable(GL_CULL_FACE);
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(blobs_.size()));
  glEnable(GL_CULL_FACE);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

}  // namespace render
