// Materials are shared between renderers until a renderer asks for its own copy.
#include "platform/graphics/material.h"

#include <gtest/gtest.h>

#include "platform/graphics/mesh_renderer.h"
#include "support/host_fixture.h"

namespace {

using platform::GameObject;
using platform::Material;
using platform::MaterialRef;
using platform::MeshRenderer;

class MaterialTest : public testing_support::HostFixture {
 protected:
  MeshRenderer& Renderer(const char* name, std::vector<MaterialRef> materials) {
    auto& renderer = scene().CreateObject(name).AddComponent<MeshRenderer>();
    renderer.SetSharedMaterials(std::move(materials));
    return renderer;
  }
  MaterialRef tank = std::make_shared<Material>("Tank");
  MaterialRef paint = std::make_shared<Material>();
};

TEST_F(MaterialTest, ChangingASharedMaterialShowsOnEveryRendererHoldingIt) {
  MeshRenderer& first = Renderer("Tank1", {tank});
  MeshRenderer& second = Renderer("Tank2", {tank});
  first.sharedMaterial()->SetFloat("_FillAmount", 0.25f);
  EXPECT_EQ(second.sharedMaterial(), tank);
  EXPECT_FLOAT_EQ(second.sharedMaterial()->GetFloat("_FillAmount"), 0.25f);
}

TEST_F(MaterialTest, MaterialGivesTheRendererItsOwnCopyOnce) {
  tank->color = {1.0f, 0.5f, 0.0f, 1.0f};
  MeshRenderer& first = Renderer("Tank1", {tank});
  MeshRenderer& second = Renderer("Tank2", {tank});

  const MaterialRef own = first.material();
  ASSERT_NE(own, tank);
  EXPECT_EQ(own->color, tank->color) << "a copy starts as the original";
  own->color.a = 0.2f;
  own->SetFloat("_FillAmount", 0.9f);

  EXPECT_EQ(first.material(), own) << "the second access returns the same copy";
  EXPECT_EQ(first.sharedMaterial(), own) << "the slot now holds the copy";
  EXPECT_EQ(second.sharedMaterial(), tank);
  EXPECT_FLOAT_EQ(tank->color.a, 1.0f);
  EXPECT_FALSE(tank->HasFloat("_FillAmount"));
}

TEST_F(MaterialTest, MaterialsCopiesEverySharedSlotOnce) {
  MeshRenderer& renderer = Renderer("Obstacle", {tank, paint});
  const std::vector<MaterialRef> own = renderer.materials();
  ASSERT_EQ(own.size(), 2u);
  EXPECT_NE(own[0], tank);
  EXPECT_NE(own[1], paint);
  EXPECT_EQ(renderer.materials(), own);
  EXPECT_EQ(renderer.sharedMaterials(), own);
}

TEST_F(MaterialTest, AssignedMaterialsCountAsTheRenderersOwn) {
  MeshRenderer& renderer = Renderer("Obstacle", {tank, paint});
  const MaterialRef seeThrough = tank->Copy();
  renderer.SetMaterial(seeThrough);
  EXPECT_EQ(renderer.material(), seeThrough) << "no second copy of an assigned material";
  EXPECT_EQ(renderer.sharedMaterials()[1], paint);

  const std::vector<MaterialRef> replaced{paint->Copy(), paint->Copy()};
  renderer.SetMaterials(replaced);
  EXPECT_EQ(renderer.materials(), replaced);
}

TEST_F(MaterialTest, ARendererWithoutSlotsHasNoMaterial) {
  MeshRenderer& renderer = Renderer("Bare", {});
  EXPECT_EQ(renderer.material(), nullptr);
  EXPECT_EQ(renderer.sharedMaterial(), nullptr);
  renderer.SetSharedMaterial(tank);
  EXPECT_EQ(renderer.sharedMaterials(), std::vector<MaterialRef>{tank});
}

// Scene files colour what they place through the renderer's colour; loaded objects are copies
// made before creation, as template copies are.
TEST_F(MaterialTest, ARendererWithoutSlotsGetsAMaterialOfItsColourAtCreation) {
  GameObject& crate = scene().CreateTemplate("Crate");
  crate.AddComponent<MeshRenderer>().color = {0.8f, 0.5f, 0.2f, 1.0f};
  GameObject& tankTemplate = scene().CreateTemplate("Tank");
  MeshRenderer& painted = tankTemplate.AddComponent<MeshRenderer>();
  painted.color = {0.0f, 1.0f, 0.0f, 1.0f};
  painted.SetSharedMaterial(tank);

  const MaterialRef made = scene().Instantiate(crate, {}).GetComponent<MeshRenderer>()->sharedMaterial();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->color, platform::Color(0.8f, 0.5f, 0.2f, 1.0f));
  EXPECT_EQ(scene().Instantiate(tankTemplate, {}).GetComponent<MeshRenderer>()->sharedMaterial(), tank)
      << "a renderer with a material keeps it";
}

TEST_F(MaterialTest, ATemplatesCopySharesMaterialsButNotTheOriginalsOwnCopy) {
  GameObject& can = scene().CreateTemplate("Can");
  MeshRenderer& original = can.AddComponent<MeshRenderer>();
  original.SetSharedMaterial(tank);
  const MaterialRef originalOwn = original.material();

  GameObject& copy = scene().Instantiate(can, {0.0f, 0.0f, 0.0f});
  MeshRenderer& copied = *copy.GetComponent<MeshRenderer>();
  EXPECT_EQ(copied.sharedMaterial(), originalOwn);
  const MaterialRef copiedOwn = copied.material();
  EXPECT_NE(copiedOwn, originalOwn);
  copiedOwn->color = {0.0f, 0.0f, 1.0f, 1.0f};
  EXPECT_EQ(original.material()->color, platform::Color(1.0f));
}

TEST(Material, CopyTakesEverythingAndIsIndependent) {
  Material standard("Standard");
  standard.name = "Rock";
  standard.color = {0.3f, 0.3f, 0.3f, 1.0f};
  standard.renderQueue = 3000;
  standard.SetInt("_ZWrite", 0);
  standard.SetFloat("_Glossiness", 0.4f);
  standard.EnableKeyword("_ALPHABLEND_ON");

  const MaterialRef copy = standard.Copy();
  EXPECT_EQ(copy->name, "Rock");
  EXPECT_EQ(copy->shader, "Standard");
  EXPECT_EQ(copy->color, standard.color);
  EXPECT_EQ(copy->renderQueue, 3000);
  EXPECT_EQ(copy->GetInt("_ZWrite", 1), 0);
  EXPECT_FLOAT_EQ(copy->GetFloat("_Glossiness"), 0.4f);
  EXPECT_TRUE(copy->IsKeywordEnabled("_ALPHABLEND_ON"));

  copy->SetInt("_ZWrite", 1);
  copy->DisableKeyword("_ALPHABLEND_ON");
  EXPECT_EQ(standard.GetInt("_ZWrite", 1), 0);
  EXPECT_TRUE(standard.IsKeywordEnabled("_ALPHABLEND_ON"));
}

TEST(Material, PropertiesAndKeywordsHaveDefinedDefaults) {
  Material material;
  EXPECT_EQ(material.renderQueue, platform::kShaderRenderQueue);
  EXPECT_EQ(material.GetInt("_SrcBlend", 1), 1);
  EXPECT_FLOAT_EQ(material.GetFloat("_FillAmount", 0.5f), 0.5f);
  material.EnableKeyword("_ALPHATEST_ON");
  material.EnableKeyword("_ALPHATEST_ON");
  EXPECT_EQ(material.keywords().size(), 1u);
  material.DisableKeyword("_ALPHATEST_ON");
  material.DisableKeyword("_NEVER_ON");
  EXPECT_TRUE(material.keywords().empty());
}

TEST(MeshKind, EveryKindHasAName) {
  for (int i = 0; i <= static_cast<int>(platform::MeshKind::TrashCan); ++i) {
    const auto kind = static_cast<platform::MeshKind>(i);
    const std::string_view name = platform::NameOf(kind);
    EXPECT_EQ(platform::EnumFromName<platform::MeshKind>(name), kind) << name;
  }
  EXPECT_EQ(platform::EnumFromName<platform::MeshKind>("box"), std::nullopt) << "names are exact";
}

}  // namespace
