// Material slots: shared until a renderer asks for its own.
#include "platform/mesh_renderer.h"

#include <array>
#include <utility>

namespace platform {
namespace {

constexpr std::array<std::pair<MeshKind, std::string_view>, 15> kMeshNames{{
    {MeshKind::Box, "Box"},
    {MeshKind::Cylinder, "Cylinder"},
    {MeshKind::Sphere, "Sphere"},
    {MeshKind::Capsule, "Capsule"},
    {MeshKind::Plane, "Plane"},
    {MeshKind::Worker, "Worker"},
    {MeshKind::Can, "Can"},
    {MeshKind::RefinedCan, "RefinedCan"},
    {MeshKind::Car, "Car"},
    {MeshKind::OilPump, "OilPump"},
    {MeshKind::PetrolPump, "PetrolPump"},
    {MeshKind::Tree, "Tree"},
    {MeshKind::CashBundle, "CashBundle"},
    {MeshKind::Refiner, "Refiner"},
    {MeshKind::TrashCan, "TrashCan"},
}};

}  // namespace

std::string_view MeshKindName(MeshKind kind) {
  for (const auto& [k, name] : kMeshNames)
    if (k == kind) return name;
  return "?";
}

std::optional<MeshKind> MeshKindFromName(std::string_view name) {
  for (const auto& [kind, n] : kMeshNames)
    if (n == name) return kind;
  return std::nullopt;
}

MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Behaviour(other), mesh(other.mesh), castShadows(other.castShadows) {
  for (const Slot& slot : other.slots_) slots_.push_back({slot.material, false});
}

MaterialRef MeshRenderer::sharedMaterial() const {
  return slots_.empty() ? nullptr : slots_.front().material;
}

void MeshRenderer::SetSharedMaterial(MaterialRef material) {
  if (slots_.empty()) slots_.emplace_back();
  // Clearing the mark means the next material() call copies again, even if the slot held an own
  // material before.
  slots_.front() = {std::move(material), false};
}

std::vector<MaterialRef> MeshRenderer::sharedMaterials() const {
  std::vector<MaterialRef> materials;
  for (const Slot& slot : slots_) materials.push_back(slot.material);
  return materials;
}

void MeshRenderer::SetSharedMaterials(std::vector<MaterialRef> materials) {
  slots_.clear();
  for (MaterialRef& material : materials) slots_.push_back({std::move(material), false});
}

MaterialRef MeshRenderer::material() {
  return slots_.empty() ? nullptr : OwnMaterial(slots_.front());
}

void MeshRenderer::SetMaterial(MaterialRef material) {
  if (slots_.empty()) slots_.emplace_back();
  // No copy is taken, so if another renderer holds the same material, changes made through either
  // show on both.
  slots_.front() = {std::move(material), true};
}

std::vector<MaterialRef> MeshRenderer::materials() {
  std::vector<MaterialRef> materials;
  for (Slot& slot : slots_) materials.push_back(OwnMaterial(slot));
  return materials;
}

void MeshRenderer::SetMaterials(std::vector<MaterialRef> materials) {
  slots_.clear();
  for (MaterialRef& material : materials) slots_.push_back({std::move(material), true});
}

MaterialRef MeshRenderer::OwnMaterial(Slot& slot) {
  // An empty slot stays empty and unmarked. Once a slot is own, later calls return the same
  // material, so earlier changes to it are kept.
  if (!slot.own && slot.material) {
    slot.material = slot.material->Copy();
    slot.own = true;
  }
  return slot.material;
}

}  // namespace platform
