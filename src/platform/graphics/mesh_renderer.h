// The graphics part owns what the renderer reads to draw the world: cameras and the follow camera,
// materials, mesh renderers and the animator. It draws nothing itself.
//
// Draws a built-in mesh with its material slots. Slot 0 is the main material.
//
// Slots hold shared materials. `material()` and `materials()` hand out this renderer's own copies,
// made on first access, so changing them touches no other renderer; `sharedMaterial()` and
// `sharedMaterials()` hand out what the slots hold, shared with whoever else holds it.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/enum_names.h"
#include "platform/core/field_flags.h"
#include "platform/graphics/material.h"
#include "platform/graphics/mesh_kind.h"

namespace platform {

class MeshRenderer : public Behaviour<MeshRenderer> {
 public:
  static constexpr std::string_view kTypeName = "MeshRenderer";

  MeshRenderer() = default;
  // A copy (a template's copy) shares the materials but none of them counts as its own yet.
  MeshRenderer(const MeshRenderer& other);

  MeshKind mesh = MeshKind::Box;
  bool castShadows = true;
  // The main colour of the material a renderer without slots gets at creation, so a scene can
  // colour what it places.
  Color color{1.0f};
  // World labels never cover this model on the screen: one that would is lifted clear above it, so
  // the worker still shows on a pad under its price.
  bool keepInSight = false;

  template <class V>
  void Fields(V& v) {
    v("mesh", mesh);
    v("castShadows", castShadows);
    v("color", color);
    v("keepInSight", keepInSight, FieldFlag::Presentation);
  }

  // Slot 0, or nullptr when there are no slots. A reference, as the renderer reads it for every
  // mesh of every frame and a copy would count a reference up and down each time.
  const MaterialRef& sharedMaterial() const { return slots_.empty() ? kNoMaterial : slots_.front().material; }
  // Puts `material` in slot 0 (adding the slot when there is none), shared as given.
  void SetSharedMaterial(MaterialRef material);
  std::vector<MaterialRef> sharedMaterials() const;
  void SetSharedMaterials(std::vector<MaterialRef> materials);

  // This renderer's own main material: slot 0 is replaced by a copy the first time; nullptr
  // without slots.
  MaterialRef material();
  // Puts `material` in slot 0 as this renderer's own: later `material()` calls return it uncopied.
  void SetMaterial(MaterialRef material);
  // Every slot as this renderer's own, copying those that are still shared.
  std::vector<MaterialRef> materials();
  void SetMaterials(std::vector<MaterialRef> materials);

  void Awake() override;
  // A renderer made over keeps its slot storage, and a material that nobody else holds for the
  // one it makes at creation.
  void BecomeCopyOf(const Component& original) override;

 private:
  struct Slot {
    MaterialRef material;
    bool own = false;
  };
  MaterialRef OwnMaterial(Slot& slot);
  inline static const MaterialRef kNoMaterial;

  std::vector<Slot> slots_;
  MaterialRef unheld_;  // held by no one else: made over instead of allocating one at creation
};

}  // namespace platform
