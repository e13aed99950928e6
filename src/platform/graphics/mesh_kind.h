// The meshes a renderer can draw: primitives, and the small procedural models of the site. The
// scene names them, the renderer builds them.
#pragma once

#include <array>
#include <cstdint>

#include "platform/core/enum_names.h"

namespace platform {

enum class MeshKind : std::uint8_t {
  Box,
  Cylinder,
  Sphere,
  Capsule,
  Plane,
  Worker,
  Can,
  RefinedCan,
  Car,
  OilPump,
  PetrolPump,
  Tree,
  CashBundle,
  Refiner,
  TrashCan,
};

constexpr std::array<EnumName<MeshKind>, 15> EnumNames(MeshKind) {
  return {{{"Box", MeshKind::Box},
           {"Cylinder", MeshKind::Cylinder},
           {"Sphere", MeshKind::Sphere},
           {"Capsule", MeshKind::Capsule},
           {"Plane", MeshKind::Plane},
           {"Worker", MeshKind::Worker},
           {"Can", MeshKind::Can},
           {"RefinedCan", MeshKind::RefinedCan},
           {"Car", MeshKind::Car},
           {"OilPump", MeshKind::OilPump},
           {"PetrolPump", MeshKind::PetrolPump},
           {"Tree", MeshKind::Tree},
           {"CashBundle", MeshKind::CashBundle},
           {"Refiner", MeshKind::Refiner},
           {"TrashCan", MeshKind::TrashCan}}};
}

inline constexpr int kMeshKindCount = static_cast<int>(MeshKind::TrashCan) + 1;

}  // namespace platform
