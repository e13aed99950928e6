#include "render/ground_layers.h"

#include <algorithm>

namespace render {

std::optional<float> GroundLayerTop(const MeshInstance& mesh, const MeshRange& range, float groundHeight) {
  if (mesh.material.transparent || mesh.material.EffectiveQueue() > kQueueGeometry) return std::nullopt;
  float top = -1e30f;
  for (int corner = 0; corner < 8; ++corner) {
    const glm::vec3 local((corner & 1) ? range.boundsMax.x : range.boundsMin.x,
                          (corner & 2) ? range.boundsMax.y : range.boundsMin.y,
                          (corner & 4) ? range.boundsMax.z : range.boundsMin.z);
    top = std::max(top, (mesh.world * glm::vec4(local, 1.0f)).y);
  }
  if (top > groundHeight + kGroundLayerReach) return std::nullopt;
  return top;
}

}  // namespace render
