// Scenery that turns see-through when the camera reaches it: when the main camera's collider
// enters this object's trigger volume, the obstacle's renderers get fresh, blended copies of
// their materials at opacity `alpha` (or, with `disable`, their objects are hidden). The camera
// leaving changes nothing; `Init` makes the main materials opaque again when the scene asks.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/enum_names.h"
#include "platform/core/ref.h"
#include "platform/graphics/material.h"
#include "platform/graphics/mesh_renderer.h"

namespace game {

class AutoTransparent : public platform::Behaviour<AutoTransparent> {
 public:
  static constexpr std::string_view kTypeName = "AutoTransparent";

  enum class BlendMode { Opaque = 0, Cutout = 1, Fade = 2, Transparent = 3 };
  friend constexpr std::array<platform::EnumName<BlendMode>, 4> EnumNames(BlendMode) {
    return {{{"Opaque", BlendMode::Opaque},
             {"Cutout", BlendMode::Cutout},
             {"Fade", BlendMode::Fade},
             {"Transparent", BlendMode::Transparent}}};
  }

  bool disable = false;
  bool multiMats = false;
  BlendMode Mode = BlendMode::Transparent;
  std::vector<platform::Ref<platform::MeshRenderer>> hurdleRenderer;
  float alpha = 0.2f;

  template <class V>
  void Fields(V& v) {
    v("disable", disable);
    v("multiMats", multiMats);
    v("Mode", Mode);
    v("hurdleRenderer", hurdleRenderer);
    v("alpha", alpha);
  }
  template <class V>
  static void Operations(V& v) {
    v("Init", &AutoTransparent::Init);
  }

  // Blend factors, depth writes, keywords and render queue for `blendMode`; a value outside the
  // four modes leaves the material as it is.
  static void ChangeRenderMode(platform::Material& standardShaderMaterial, BlendMode blendMode);

  void Init();
  void OnTriggerEnter(platform::Collider& other) override;

 private:
  void SeeThrough(platform::MeshRenderer& renderer);
  void SeeThroughEverySlot(platform::MeshRenderer& renderer);
  // `held` blended at `alpha`, in a copy of it kept in `made`.
  platform::MaterialRef SeeThroughCopy(const platform::MaterialRef& held, platform::MaterialRef& made) const;

  platform::MaterialRef mat;
  platform::MaterialRef mat2;
};

}  // namespace game
