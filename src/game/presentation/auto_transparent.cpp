#include "game/presentation/auto_transparent.h"

#include <array>
#include <cstddef>
#include <utility>

#include "game/core/tags.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"

namespace game {

namespace {

// Blend factors as the renderer numbers them.
constexpr int kZero = 0;
constexpr int kOne = 1;
constexpr int kSrcAlpha = 5;
constexpr int kOneMinusSrcAlpha = 10;

constexpr int kAlphaTestQueue = 2450;
constexpr int kTransparentQueue = 3000;

void SetKeyword(platform::Material& material, std::string_view keyword, bool on) {
  if (on) {
    material.EnableKeyword(keyword);
  } else {
    material.DisableKeyword(keyword);
  }
}

struct RenderModeSetup {
  int srcBlend;
  int dstBlend;
  int zWrite;
  bool alphaTest;
  bool alphaBlend;
  bool alphaPremultiply;
  int renderQueue;
};

// Indexed by BlendMode.
constexpr std::array<RenderModeSetup, 4> kRenderModes{{
    {kOne, kZero, 1, false, false, false, platform::kShaderRenderQueue},
    {kOne, kZero, 1, true, false, false, kAlphaTestQueue},
    {kSrcAlpha, kOneMinusSrcAlpha, 0, false, true, false, kTransparentQueue},
    {kOne, kOneMinusSrcAlpha, 0, false, false, true, kTransparentQueue},
}};

// The renderer whose material the rules take: the one found on the listed renderer's object.
platform::MeshRenderer* RendererOnObjectOf(const platform::Ref<platform::MeshRenderer>& listed) {
  const platform::MeshRenderer* renderer = listed.Get();
  return renderer ? renderer->gameObject().GetComponent<platform::MeshRenderer>() : nullptr;
}

}  // namespace

void AutoTransparent::ChangeRenderMode(platform::Material& material, BlendMode blendMode) {
  // The unsigned cast turns a negative value into a huge index, so the single comparison below
  // rejects both ends.
  const auto index = static_cast<std::size_t>(blendMode);
  if (index >= kRenderModes.size()) return;
  const RenderModeSetup& setup = kRenderModes[index];
  material.SetInt("_SrcBlend", setup.srcBlend);
  material.SetInt("_DstBlend", setup.dstBlend);
  material.SetInt("_ZWrite", setup.zWrite);
  SetKeyword(material, "_ALPHATEST_ON", setup.alphaTest);
  SetKeyword(material, "_ALPHABLEND_ON", setup.alphaBlend);
  SetKeyword(material, "_ALPHAPREMULTIPLY_ON", setup.alphaPremultiply);
  material.renderQueue = setup.renderQueue;
}

void AutoTransparent::Init() {
  // A listed renderer that is gone, or has no material, is passed over; the others still turn.
  for (const auto& listed : hurdleRenderer) {
    platform::MeshRenderer* renderer = RendererOnObjectOf(listed);
    if (!renderer || !renderer->sharedMaterial()) continue;
    // Other renderers may share this material, so the mode is changed on a copy.
    platform::MaterialRef opaque = renderer->sharedMaterial()->Copy();
    ChangeRenderMode(*opaque, BlendMode::Opaque);
    renderer->SetMaterial(std::move(opaque));
  }
}

void AutoTransparent::OnTriggerEnter(platform::Collider& other) {
  if (other.gameObject().tag != tags::kMainCamera) return;
  for (const auto& listed : hurdleRenderer) {
    platform::MeshRenderer* renderer = listed.Get();
    if (!renderer) continue;
    // Hiding wins over multiMats when both are set.
    if (disable) {
      renderer->gameObject().SetActive(false);
    } else if (multiMats) {
      SeeThroughEverySlot(*renderer);
    } else if (platform::MeshRenderer* main = RendererOnObjectOf(listed)) {
      SeeThrough(*main);
    }
  }
}

void AutoTransparent::SeeThrough(platform::MeshRenderer& renderer) {
  const platform::MaterialRef held = renderer.sharedMaterial();
  if (!held) return;
  renderer.SetMaterial(SeeThroughCopy(held, mat));
}

void AutoTransparent::SeeThroughEverySlot(platform::MeshRenderer& renderer) {
  std::vector<platform::MaterialRef> materials = renderer.sharedMaterials();
  for (platform::MaterialRef& slot : materials)
    if (slot) slot = SeeThroughCopy(slot, mat2);
  renderer.SetMaterials(std::move(materials));
}

platform::MaterialRef AutoTransparent::SeeThroughCopy(const platform::MaterialRef& held,
                                                      platform::MaterialRef& made) const {
  // The copy made last, still on the renderer and held by no one else (the renderer, `made` and
  // the caller's `held` are three), is made over in place: a fresh copy of it would be the same
  // material.
  constexpr long kRendererOursAndCallers = 3;
  if (held != made || held.use_count() > kRendererOursAndCallers) made = held->Copy();
  ChangeRenderMode(*made, Mode);
  made->color.a = alpha;
  return made;
}

}  // namespace game
