// Material slots: shared until a renderer asks for its own.
#include "platform/graphics/mesh_renderer.h"

#include <memory>
#include <utility>

namespace platform {

MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Behaviour(other),
      mesh(other.mesh),
      castShadows(other.castShadows),
      color(other.color),
      keepInSight(other.keepInSight) {
  for (const Slot& slot : other.slots_) slots_.push_back({slot.material, false});
}

void MeshRenderer::Awake() {
  if (!slots_.empty()) return;
  MaterialRef made = unheld_ ? std::move(unheld_) : std::make_shared<Material>();
  *made = Material();
  made->color = color;
  SetSharedMaterial(std::move(made));
}

void MeshRenderer::BecomeCopyOf(const Component& original) {
  std::vector<Slot> storage = std::move(slots_);
  MaterialRef unheld = std::move(unheld_);
  for (Slot& slot : storage)
    if (!unheld && slot.material.use_count() == 1) unheld = std::move(slot.material);
  storage.clear();
  Behaviour::BecomeCopyOf(original);
  storage.assign(slots_.begin(), slots_.end());
  slots_ = std::move(storage);
  unheld_ = std::move(unheld);
}

void MeshRenderer::SetSharedMaterial(MaterialRef material) {
  if (slots_.empty()) slots_.emplace_back();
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
  if (!slot.own && slot.material) {
    slot.material = slot.material->Copy();
    slot.own = true;
  }
  return slot.material;
}

}  // namespace platform
