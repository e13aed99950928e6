// Soft arcade shading: half-Lambert key light, sky/ground ambient and a faint rim that lifts silhouettes.
#include "render/mesh_pass.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include <glm/gtc/type_ptr.hpp>

#include "render/gl_state.h"
#include "render/ground_layers.h"

namespace render {
namespace {

// Above this queue the engine sorts far to near and no longer counts a draw as opaque geometry.
constexpr int kLastGeometryQueue = 2500;

// Locations 0 to 4 advance per vertex and 5 to 10 per instance, so these numbers must stay in step
// with the constructor and DrawRuns. A part whose aSwing.w is zero skips the swing; others turn
// about the x axis through aSwing.xyz by aSwing.w times the instance's stride. Fill height is
// taken from the untransformed aPosition.y, so the fill line stays put on the model while parts
// swing or the instance tilts. The 1e-4 floor keeps a flat mesh from dividing by zero.
const char* const kVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aColour;
layout(location = 3) in float aTint;
layout(location = 4) in vec4 aSwing;
layout(location = 5) in vec4 iWorld0;
layout(location = 6) in vec4 iWorld1;
layout(location = 7) in vec4 iWorld2;
layout(location = 8) in vec4 iWorld3;
layout(location = 9) in vec4 iColour;
layout(location = 10) in vec4 iParams;

uniform mat4 uViewProjection;
uniform vec2 uFillRange;

out vec3 vWorldPosition;
out vec3 vNormal;
out vec4 vColour;
out float vFillHeight;
out float vFillAmount;

void main() {
  vec3 position = aPosition;
  vec3 normal = aNormal;
  if (aSwing.w != 0.0) {
    // Swings stay under a radian, where short series are exact to a thousandth and far cheaper than
    // sin and cos on a software rasteriser.
    float angle = aSwing.w * iParams.y;
    float angle2 = angle * angle;
    float c = 1.0 - angle2 * (0.5 - angle2 / 24.0);
    float s = angle * (1.0 - angle2 * (1.0 / 6.0 - angle2 / 120.0));
    vec3 d = position - aSwing.xyz;
    position = aSwing.xyz + vec3(d.x, c * d.y - s * d.z, s * d.y + c * d.z);
    normal = vec3(normal.x, c * normal.y - s * normal.z, s * normal.y + c * normal.z);
  }
  mat4 world = mat4(iWorld0, iWorld1, iWorld2, iWorld3);
  vec4 worldPosition = world * vec4(position, 1.0);
  // Inverse-transpose for rotation times scale: divide by the squared scale of each axis.
  vec3 squaredScale = vec3(dot(world[0].xyz, world[0].xyz), dot(world[1].xyz, world[1].xyz),
                           dot(world[2].xyz, world[2].xyz));
  vNormal = mat3(world) * (normal / squaredScale);
  vWorldPosition = worldPosition.xyz;
  vColour = vec4(aColour * mix(vec3(1.0), iColour.rgb, aTint), iColour.a);
  vFillHeight = (aPosition.y - uFillRange.x) / max(uFillRange.y - uFillRange.x, 1e-4);
  vFillAmount = iParams.x;
  gl_Position = uViewProjection * worldPosition;
}
)";

// The half-Lambert term is squared: a surface facing the light gets 0.75 of its colour, one
// side-on gets 0.25 * 0.75, about 0.19, and one facing away gets none. The rim runs from 0 where
// the surface faces the camera to 0.18 at grazing angles, and it is added after the surface
// colour, so even black parts show it. A negative fill amount turns the fill off. With 0.25,
// everything above the lowest quarter of the mesh is darkened to 0.45.
const char* const kFragmentShader = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec4 vColour;
in float vFillHeight;
in float vFillAmount;

uniform vec3 uToLight;
uniform vec3 uLightColour;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uCameraPosition;

layout(location = 0) out vec4 fragColour;

void main() {
  vec3 normal = normalize(vNormal);
  float halfLambert = dot(normal, uToLight) * 0.5 + 0.5;
  vec3 ambient = mix(uGroundAmbient, uSkyAmbient, normal.y * 0.5 + 0.5);
  vec3 toCamera = normalize(uCameraPosition - vWorldPosition);
  float rim = pow(1.0 - max(dot(normal, toCamera), 0.0), 3.0) * 0.18;
  vec3 colour = vColour.rgb * (ambient * 0.7 + uLightColour * halfLambert * halfLambert * 0.75) + rim;
  if (vFillAmount >= 0.0 && vFillHeight > vFillAmount) colour *= 0.45;
  fragColour = vec4(colour, vColour.a);
}
)";

}  // namespace

// The uniform locations are looked up in program_, so it has to stay declared before them: members
// are initialised in declaration order.
MeshPass::MeshPass(ShaderDialect dialect)
    : program_(BuildProgram(dialect, kVertexShader, kFragmentShader)),
      vertexArray_(GlVertexArray::Generate()),
      instanceBuffer_(GlBuffer::Generate()),
      viewProjection_(UniformLocation(program_, "uViewProjection")),
      toLight_(UniformLocation(program_, "uToLight")),
      lightColour_(UniformLocation(program_, "uLightColour")),
      skyAmbient_(UniformLocation(program_, "uSkyAmbient")),
      groundAmbient_(UniformLocation(program_, "uGroundAmbient")),
      cameraPosition_(UniformLocation(program_, "uCameraPosition")),
      fillRange_(UniformLocation(program_, "uFillRange")) {
  // Nothing here binds the vertex array itself, so AttachTo has to leave it bound: the enables and
  // divisors below are recorded in whichever one is current.
  meshes_.AttachTo(vertexArray_.Get());
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_.Get());
  // Only the enables and the divisors are set here. DrawRuns points these locations into the
  // instance buffer anew for each run.
  for (GLuint location = 5; location <= 10; ++location) {
    glEnableVertexAttribArray(location);
    // A divisor of 1 moves the attribute on once per instance instead of once per vertex.
    glVertexAttribDivisor(location, 1);
  }
  glBindVertexArray(0);
}

void MeshPass::Prepare(const DrawList& list) {
  const auto& meshes = list.meshes;
  order_.resize(meshes.size());
  for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = i;
  groundTops_.resize(meshes.size());
  for (std::size_t i = 0; i < meshes.size(); ++i)
    groundTops_[i] = GroundLayerTop(meshes[i], meshes_.Range(meshes[i].mesh), list.environment.groundHeight);
  const auto distance = [&](std::size_t i) {
    return glm::distance(glm::vec3(meshes[i].world[3]), list.camera.position);
  };
  std::sort(order_.begin(), order_.end(), [&](std::size_t a, std::size_t b) {
    const std::optional<float>& ga = groundTops_[a];
    const std::optional<float>& gb = groundTops_[b];
    if (ga.has_value() != gb.has_value()) return ga.has_value();
    if (ga && *ga != *gb) return *ga < *gb;
    const Material& ma = meshes[a].material;
    const Material& mb = meshes[b].material;
    const int qa = ma.EffectiveQueue(), qb = mb.EffectiveQueue();
    if (qa != qb) return qa < qb;
    if (qa <= kLastGeometryQueue) {
      // Group by state and mesh so each group is one draw; the index keeps the order reproducible.
      return std::tuple(ma.transparent, !ma.depthWrite, meshes[a].mesh, a) <
             std::tuple(mb.transparent, !mb.depthWrite, meshes[b].mesh, b);
    }
    const float da = distance(a), db = distance(b);
    if (da != db) return da > db;
    return a < b;
  });

  instances_.clear();
  for (const std::size_t i : order_) {
    const MeshInstance& mesh = meshes[i];
    instances_.push_back(Instance{
        .world = mesh.world,
        .colour = mesh.material.colour,
        .params =
            glm::vec4(mesh.material.fillAmount ? glm::clamp(*mesh.material.fillAmount, 0.0f, 1.0f) : -1.0f,
                      mesh.walkAmount * std::sin(mesh.walkPhase), 0.0f, 0.0f),
    });
  }
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_.Get());
  // Orphaning the old store lets the driver keep drawing from it while this frame's data goes in.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)), nullptr,
               GL_STREAM_DRAW);
  if (!instances_.empty()) {
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)),
                    instances_.data());
  }

  const auto firstAboveGround =
      std::find_if(order_.begin(), order_.end(), [&](std::size_t i) { return !groundTops_[i]; });
  const auto firstTransparent = std::find_if(firstAboveGround, order_.end(), [&](std::size_t i) {
    return meshes[i].material.EffectiveQueue() > kLastGeometryQueue;
  });
  const auto groundEnd = static_cast<std::size_t>(firstAboveGround - order_.begin());
  const auto split = static_cast<std::size_t>(firstTransparent - order_.begin());
  runs_.clear();
  BuildRuns(list, 0, groundEnd, true);
  groundRuns_ = runs_.size();
  BuildRuns(list, groundEnd, split, false);
  geometryRuns_ = runs_.size();
  BuildRuns(list, split, order_.size(), false);
  drawCalls_ = 0;
}

void MeshPass::BuildRuns(const DrawList& list, std::size_t begin, std::size_t end, bool ground) {
  for (std::size_t slot = begin; slot < end; ++slot) {
    const MeshInstance& mesh = list.meshes[order_[slot]];
    const bool blend = mesh.material.transparent;
    const bool depthWrite = mesh.material.depthWrite;
    if (!runs_.empty() && runs_.back().first + runs_.back().count == slot && runs_.back().mesh == mesh.mesh &&
        runs_.back().blend == blend && runs_.back().depthWrite == depthWrite &&
        runs_.back().ground == ground) {
      ++runs_.back().count;
    } else {
      runs_.push_back(Run{mesh.mesh, blend, depthWrite, ground, slot, 1});
    }
  }
}

void MeshPass::DrawGround(const DrawList& list) {
  DrawRuns(list, 0, groundRuns_);
}

void MeshPass::DrawGeometry(const DrawList& list) {
  DrawRuns(list, groundRuns_, geometryRuns_);
}

void MeshPass::DrawTransparent(const DrawList& list) {
  DrawRuns(list, geometryRuns_, runs_.size());
}

void MeshPass::DrawRuns(const DrawList& list, std::size_t firstRun, std::size_t endRun) {
  if (firstRun == endRun) return;
  glUseProgram(program_.Get());
  const glm::mat4 viewProjection = list.camera.ViewProjection();
  glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform3fv(toLight_, 1, glm::value_ptr(-glm::normalize(list.light.direction)));
  glUniform3fv(lightColour_, 1, glm::value_ptr(list.light.colour * list.light.intensity));
  glUniform3fv(skyAmbient_, 1, glm::value_ptr(list.light.skyAmbient));
  glUniform3fv(groundAmbient_, 1, glm::value_ptr(list.light.groundAmbient));
  glUniform3fv(cameraPosition_, 1, glm::value_ptr(list.camera.position));

  glBindVertexArray(vertexArray_.Get());
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_.Get());
  for (std::size_t r = firstRun; r < endRun; ++r) {
    const Run& run = runs_[r];
    const MeshRange& range = meshes_.Range(run.mesh);
    // No base-instance draws in GLES 3.0: the instance attributes are pointed at the run instead.
    const std::size_t base = run.first * sizeof(Instance);
    for (GLuint column = 0; column < 4; ++column) {
      PointFloatAttribute<Instance>(5 + column, 4,
                                    base + offsetof(Instance, world) + column * sizeof(glm::vec4));
    }
    PointFloatAttribute<Instance>(9, 4, base + offsetof(Instance, colour));
    PointFloatAttribute<Instance>(10, 4, base + offsetof(Instance, params));
    glUniform2f(fillRange_, range.boundsMin.y, range.boundsMax.y);
    if (run.blend) {
      EnableAlphaBlending();
    } else {
      glDisable(GL_BLEND);
    }
    glDepthMask(run.depthWrite ? GL_TRUE : GL_FALSE);
    glDepthFunc(run.ground ? GL_ALWAYS : GL_LEQUAL);
    glDrawElementsInstanced(GL_TRIANGLES, range.indexCount, GL_UNSIGNED_INT,
                            reinterpret_cast<const void*>(range.firstIndex * sizeof(std::uint32_t)),
                            static_cast<GLsizei>(run.count));
    ++drawCalls_;
  }
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

}  // namespace render
