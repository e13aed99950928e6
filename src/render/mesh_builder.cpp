// Primitive shapes as lathes (a profile turned around Y) and flat quads.
#include "render/mesh_builder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace render {
namespace {

// Appends primitive shapes to one growing vertex and index list, which Finish hands over with its
// bounds. Each shape works out positions and normals in its own unit space, and Emit moves them
// into the model's space as it stores them. Normals go through the inverse transpose, which keeps
// them perpendicular to surfaces under uneven scaling, so a transform must be invertible. Round
// shapes reduce to a profile that Lathe turns around Y. Triangles refer to indices returned by
// Emit, so vertices come first and their order matters.
glm::mat3 NormalMatrix(const glm::mat4& transform) {
  return glm::transpose(glm::inverse(glm::mat3(transform)));
}

}  // namespace

// Colour, tint and swing are copied unchanged; in particular the swing pivot is not moved by the
// transform, so it must already be in the model's space. The normal is rescaled to length 1
// because the normal matrix can change its length.
std::uint32_t MeshBuilder::Emit(const glm::mat4& transform, const glm::mat3& normalMatrix,
                                const PartStyle& style, glm::vec3 position, glm::vec3 normal) {
  mesh_.vertices.push_back(Vertex{
      .position = glm::vec3(transform * glm::vec4(position, 1.0f)),
      .normal = glm::normalize(normalMatrix * normal),
      .colour = style.colour,
      .tint = style.tint,
      .swing = style.swing,
  });
  return static_cast<std::uint32_t>(mesh_.vertices.size() - 1);
}

void MeshBuilder::Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
}

void MeshBuilder::AddBox(const glm::mat4& transform, const PartStyle& style) {
  const glm::mat3 normalMatrix = NormalMatrix(transform);
  // Each face: its normal and two in-plane axes u, v with u x v = normal.
  constexpr std::array<std::array<glm::vec3, 3>, 6> kFaces{{
      {glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1)},
      {glm::vec3(-1, 0, 0), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0)},
      {glm::vec3(0, 1, 0), glm::vec3(0, 0, 1), glm::vec3(1, 0, 0)},
      {glm::vec3(0, -1, 0), glm::vec3(1, 0, 0), glm::vec3(0, 0, 1)},
      {glm::vec3(0, 0, 1), glm::vec3(1, 0, 0), glm::vec3(0, 1, 0)},
      {glm::vec3(0, 0, -1), glm::vec3(0, 1, 0), glm::vec3(1, 0, 0)},
  }};
  for (const auto& [normal, u, v] : kFaces) {
    // For the +X face the corners run (0.5, -0.5, -0.5), (0.5, 0.5, -0.5), (0.5, 0.5, 0.5), (0.5,
    // -0.5, 0.5), counter-clockwise seen from outside. Faces share no vertices, since each corner
    // needs three different normals; a box takes 24 vertices and 36 indices.
    const glm::vec3 centre = normal * 0.5f;
    const std::uint32_t first = Emit(transform, normalMatrix, style, centre - 0.5f * u - 0.5f * v, normal);
    Emit(transform, normalMatrix, style, centre + 0.5f * u - 0.5f * v, normal);
    Emit(transform, normalMatrix, style, centre + 0.5f * u + 0.5f * v, normal);
    Emit(transform, normalMatrix, style, centre - 0.5f * u + 0.5f * v, normal);
    Triangle(first, first + 1, first + 2);
    Triangle(first, first + 2, first + 3);
  }
}

// Segments must be positive, as the angle divides by it. The profile must run downwards, or the
// triangles would face inwards.
void MeshBuilder::Lathe(const glm::mat4& transform, const glm::mat3& normalMatrix, const PartStyle& style,
                        const std::vector<ProfilePoint>& profile, int segments) {
  std::vector<std::uint32_t> previousRing;
  std::vector<std::uint32_t> ring(static_cast<std::size_t>(segments) + 1);
  for (const ProfilePoint& point : profile) {
    // The ring has one vertex more than it has segments: the last repeats the first at a full
    // turn, so the strip closes without wrapping indices.
    for (int s = 0; s <= segments; ++s) {
      const float angle =
          2.0f * std::numbers::pi_v<float> * static_cast<float>(s) / static_cast<float>(segments);
      const glm::vec3 radial(std::cos(angle), 0.0f, std::sin(angle));
      ring[static_cast<std::size_t>(s)] =
          Emit(transform, normalMatrix, style, radial * point.radius + glm::vec3(0.0f, point.y, 0.0f),
               radial * point.normal.x + glm::vec3(0.0f, point.normal.y, 0.0f));
    }
    if (!previousRing.empty()) {
      for (std::size_t s = 0; s < static_cast<std::size_t>(segments); ++s) {
        const std::uint32_t top0 = previousRing[s], top1 = previousRing[s + 1];
        const std::uint32_t bottom0 = ring[s], bottom1 = ring[s + 1];
        // Where a ring has radius zero, as at a sphere's pole, one of these two triangles
        // collapses to no area and the other forms the fan.
        Triangle(bottom0, top0, bottom1);
        Triangle(bottom1, top0, top1);
      }
    }
    // This is a copy because ring keeps its size and is overwritten in the next pass.
    previousRing = ring;
  }
}

void MeshBuilder::AddCylinder(const glm::mat4& transform, const PartStyle& style, int segments,
                              float bottomRadius, float topRadius, Caps caps) {
  const glm::mat3 normalMatrix = NormalMatrix(transform);
  // The side is 1 high, so its normal tilts up by the difference in radii: a cone with radii 0.5
  // and 0 gets (1, 0.5), normalised to about (0.89, 0.45).
  const glm::vec2 side = glm::normalize(glm::vec2(1.0f, bottomRadius - topRadius));
  Lathe(transform, normalMatrix, style, {{topRadius, 0.5f, side}, {bottomRadius, -0.5f, side}}, segments);

  // Flat caps: a fan around the centre of each end that has a radius at all.
  for (const auto& [radius, y] : {std::pair{topRadius, 0.5f}, std::pair{bottomRadius, -0.5f}}) {
    if (radius <= 0.0f || caps == Caps::None || (caps == Caps::Top && y < 0.0f)) continue;
    const glm::vec3 normal(0.0f, y > 0.0f ? 1.0f : -1.0f, 0.0f);
    const std::uint32_t centre = Emit(transform, normalMatrix, style, glm::vec3(0.0f, y, 0.0f), normal);
    // The rim gets its own vertices because the side's carry sloping or radial normals, which
    // would round off the shading at the edge.
    for (int s = 0; s <= segments; ++s) {
      const float angle =
          2.0f * std::numbers::pi_v<float> * static_cast<float>(s) / static_cast<float>(segments);
      Emit(transform, normalMatrix, style, glm::vec3(std::cos(angle) * radius, y, std::sin(angle) * radius),
           normal);
    }
    // The rim starts at centre + 1, so segment 0 uses centre + 1 and centre + 2. The angle runs
    // from +X to +Z, which is clockwise seen from above, so the top cap swaps the two.
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
      if (y > 0.0f) {
        Triangle(centre, centre + s + 2, centre + s + 1);
      } else {
        Triangle(centre, centre + s + 1, centre + s + 2);
      }
    }
  }
}

void MeshBuilder::AddSphere(const glm::mat4& transform, const PartStyle& style, int rings, int segments,
                            bool upperHalfOnly) {
  const glm::mat3 normalMatrix = NormalMatrix(transform);
  std::vector<ProfilePoint> profile;
  // An even ring count puts the last ring on the equator: 12 stops at ring 6, 90 degrees from the
  // pole, but 5 stops at ring 2, only 72 degrees. The half sphere is left open underneath.
  const int lastRing = upperHalfOnly ? rings / 2 : rings;
  for (int r = 0; r <= lastRing; ++r) {
    const float polar = std::numbers::pi_v<float> * static_cast<float>(r) / static_cast<float>(rings);
    const glm::vec2 normal(std::sin(polar), std::cos(polar));
    profile.push_back({0.5f * normal.x, 0.5f * normal.y, normal});
  }
  Lathe(transform, normalMatrix, style, profile, segments);
}

void MeshBuilder::AddCapsule(const glm::mat4& transform, const PartStyle& style, float radius, float height) {
  const glm::mat3 normalMatrix = NormalMatrix(transform);
  // Height 2 with radius 0.5 gives 0.5, so the cap centres sit at y = 0.5 and -0.5. A height below
  // twice the radius clamps to 0 and yields a full sphere, taller than asked.
  const float halfStraight = std::max(0.0f, 0.5f * height - radius);
  constexpr int kRings = 12;
  std::vector<ProfilePoint> profile;
  // The upper cap ends with the equator ring and the lower one starts with it, so the straight side runs
  // between the two copies.
  for (int r = 0; r <= kRings; ++r) {
    const float polar = std::numbers::pi_v<float> * static_cast<float>(r) / static_cast<float>(kRings);
    const glm::vec2 normal(std::sin(polar), std::cos(polar));
    // Both conditions hold at r = 6, which makes the two equator copies; this needs kRings to be
    // even.
    if (r <= kRings / 2) profile.push_back({radius * normal.x, radius * normal.y + halfStraight, normal});
    if (r >= kRings / 2) profile.push_back({radius * normal.x, radius * normal.y - halfStraight, normal});
  }
  Lathe(transform, normalMatrix, style, profile, 24);
}

void MeshBuilder::AddPlane(const glm::mat4& transform, const PartStyle& style, int divisions) {
  const glm::mat3 normalMatrix = NormalMatrix(transform);
  const glm::vec3 up(0.0f, 1.0f, 0.0f);
  // Taken before any vertex is added, so the grid's indices work after earlier parts. Two
  // divisions give 9 vertices and 8 triangles; divisions must be at least 1 because positions
  // divide by it.
  const auto first = static_cast<std::uint32_t>(mesh_.vertices.size());
  const int side = divisions + 1;
  for (int z = 0; z <= divisions; ++z) {
    for (int x = 0; x <= divisions; ++x) {
      const glm::vec3 position(static_cast<float>(x) / static_cast<float>(divisions) - 0.5f, 0.0f,
                               static_cast<float>(z) / static_cast<float>(divisions) - 0.5f);
      Emit(transform, normalMatrix, style, position, up);
    }
  }
  for (int z = 0; z < divisions; ++z) {
    for (int x = 0; x < divisions; ++x) {
      const std::uint32_t corner = first + static_cast<std::uint32_t>(z * side + x);
      const auto rowBelow = static_cast<std::uint32_t>(side);
      // (x, z) -> (x, z+1) -> (x+1, z) faces +Y with the right-hand rule.
      Triangle(corner, corner + rowBelow, corner + 1);
      Triangle(corner + 1, corner + rowBelow, corner + rowBelow + 1);
    }
  }
}

MeshData MeshBuilder::Finish() {
  if (!mesh_.vertices.empty()) {
    // Starting from a real vertex keeps the origin out of the bounds of a mesh that doesn't reach
    // it. An empty mesh keeps zero bounds.
    mesh_.boundsMin = mesh_.boundsMax = mesh_.vertices.front().position;
    for (const Vertex& vertex : mesh_.vertices) {
      mesh_.boundsMin = glm::min(mesh_.boundsMin, vertex.position);
      mesh_.boundsMax = glm::max(mesh_.boundsMax, vertex.position);
    }
  }
  // Leaves the builder empty, ready for another mesh.
  return std::exchange(mesh_, MeshData{});
}

}  // namespace render
