// Builds triangle meshes out of primitives: every model of the game is a handful of boxes,
// cylinders, cones and spheres, each placed by a transform and styled per part.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace render {

struct Vertex {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec3 colour;
  float tint;       // 0 keeps the part's own colour, 1 takes the material's main colour
  glm::vec4 swing;  // xyz: pivot of the part's swing about local X; w: signed swing at full stride, radians
};

// How one part of a model looks and moves.
struct PartStyle {
  glm::vec3 colour{1.0f};
  float tint = 0.0f;
  glm::vec4 swing{0.0f};
};

// The main-colour part of a model: white, so the material colour shows as it is.
inline constexpr PartStyle kMainColour{glm::vec3(1.0f), 1.0f, glm::vec4(0.0f)};

struct MeshData {
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;
  glm::vec3 boundsMin{0.0f};
  glm::vec3 boundsMax{0.0f};
};

// Which ends of a cylinder are closed; leaving out ends no camera sees saves triangles on every can.
enum class Caps { Both, Top, None };

class MeshBuilder {
 public:
  // Unit cube centred on the origin, flat faces.
  void AddBox(const glm::mat4& transform, const PartStyle& style);
  // Frustum around Y from y = -0.5 to 0.5 with the given end radii (0 makes a cone), smooth sides, flat caps.
  void AddCylinder(const glm::mat4& transform, const PartStyle& style, int segments = 24,
                   float bottomRadius = 0.5f, float topRadius = 0.5f, Caps caps = Caps::Both);
  // Sphere of radius 0.5; a hemisphere when only the upper half is wanted (domes and caps).
  void AddSphere(const glm::mat4& transform, const PartStyle& style, int rings = 12, int segments = 24,
                 bool upperHalfOnly = false);
  // Capsule around Y, total height `height`, end radius `radius`, centred on the origin.
  void AddCapsule(const glm::mat4& transform, const PartStyle& style, float radius, float height);
  // Square of side 1 in XZ facing +Y, divided so the light falls off smoothly across big grounds.
  void AddPlane(const glm::mat4& transform, const PartStyle& style, int divisions = 1);

  MeshData Finish();

 private:
  // One ring of a lathe: its radius and height, and the outward normal in (radial, y) terms.
  struct ProfilePoint {
    float radius;
    float y;
    glm::vec2 normal;
  };

  // Turns a profile, listed from top to bottom, around Y.
  void Lathe(const glm::mat4& transform, const glm::mat3& normalMatrix, const PartStyle& style,
             const std::vector<ProfilePoint>& profile, int segments);
  // Appends a vertex in the part's space; returns its index.
  std::uint32_t Emit(const glm::mat4& transform, const glm::mat3& normalMatrix, const PartStyle& style,
                     glm::vec3 position, glm::vec3 normal);
  // Triangles a, b, c are wound so that their front is seen from the side the normals point to.
  void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);

  MeshData mesh_;
};

}  // namespace render
