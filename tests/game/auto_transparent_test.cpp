// See-through obstacles: what the camera's entry does to the obstacle's materials, what nothing
// else's entry does, the four render modes, and turning opaque again.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "game/presentation/auto_transparent.h"
#include "platform/graphics/material.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "support/host_fixture.h"

namespace {

using game::AutoTransparent;
using BlendMode = AutoTransparent::BlendMode;
using platform::GameObject;
using platform::Material;
using platform::MaterialRef;
using platform::MeshRenderer;
using platform::Vec3;

// Drives an AutoTransparent zone by moving tagged visitors into and out of its trigger, then
// compares the obstacle's materials with a table of expected render states. The first tests call
// ChangeRenderMode directly on loose materials; the rest use a fixture that builds the scene, runs
// a frame and then hands out known materials. Material references are compared by identity to tell
// a copy from an original, while colours and render state are read to catch edits made in place.
// Tests set the zone's fields before calling Enter, since the entry is what applies them.
constexpr platform::Color kBrick{0.8f, 0.3f, 0.2f, 1.0f};
constexpr platform::Color kSlate{0.2f, 0.3f, 0.4f, 1.0f};
// The two places lie 20 units apart along z, while the zone's box reaches 1 unit from its centre,
// so a visitor waiting at kAway is well clear of it.
constexpr Vec3 kZonePlace{0.0f, 10.0f, 0.0f};
constexpr Vec3 kAway{0.0f, 10.0f, -20.0f};

struct Expected {
  BlendMode mode;
  int srcBlend, dstBlend, zWrite;
  bool alphaTest, alphaBlend, alphaPremultiply;
  int renderQueue;
};

// Opaque and Cutout share their blend and depth values and differ in the alpha test keyword and
// the queue. Fade and Transparent share the queue and differ in the source blend and the keyword.
// A check that left out the keywords or the queue could therefore take one mode for another.
const Expected kModes[] = {
    {BlendMode::Opaque, 1, 0, 1, false, false, false, -1},
    {BlendMode::Cutout, 1, 0, 1, true, false, false, 2450},
    {BlendMode::Fade, 5, 10, 0, false, true, false, 3000},
    {BlendMode::Transparent, 1, 10, 0, false, false, true, 3000},
};

// The fallback -99 appears in no row, so a property that was never set fails here instead of
// passing by chance.
void ExpectMode(const Material& m, const Expected& e) {
  SCOPED_TRACE(static_cast<int>(e.mode));
  EXPECT_EQ(m.GetInt("_SrcBlend", -99), e.srcBlend);
  EXPECT_EQ(m.GetInt("_DstBlend", -99), e.dstBlend);
  EXPECT_EQ(m.GetInt("_ZWrite", -99), e.zWrite);
  EXPECT_EQ(m.IsKeywordEnabled("_ALPHATEST_ON"), e.alphaTest);
  EXPECT_EQ(m.IsKeywordEnabled("_ALPHABLEND_ON"), e.alphaBlend);
  EXPECT_EQ(m.IsKeywordEnabled("_ALPHAPREMULTIPLY_ON"), e.alphaPremultiply);
  EXPECT_EQ(m.renderQueue, e.renderQueue);
}

// Searches by mode, so the order of the table does not matter. The returned reference stays valid
// because the table lives as long as the program; a mode without a row throws and so fails the
// test.
const Expected& ModeOf(BlendMode mode) {
  for (const Expected& e : kModes)
    if (e.mode == mode) return e;
  throw std::logic_error("no such mode");
}

TEST(ChangeRenderModeTest, SetsEveryPropertyKeywordAndQueueOfEachModeWhateverTheMaterialHad) {
  for (const Expected& e : kModes) {
    // Both starting states are needed: with the keywords off, a mode must switch its own on, and
    // with all three on, it must switch the others off. Four modes in two states make eight fresh
    // materials.
    for (const bool keywordsOn : {false, true}) {
      Material m;
      // Neither 1234 nor the 7s below occur in the table, so a value left unwritten is noticed.
      m.renderQueue = 1234;
      m.SetInt("_SrcBlend", 7);
      m.SetInt("_DstBlend", 7);
      m.SetInt("_ZWrite", 7);
      for (const char* k : {"_ALPHATEST_ON", "_ALPHABLEND_ON", "_ALPHAPREMULTIPLY_ON"})
        if (keywordsOn) m.EnableKeyword(k);
      AutoTransparent::ChangeRenderMode(m, e.mode);
      ExpectMode(m, e);
      EXPECT_EQ(m.color, platform::Color(1.0f)) << "the colour is the caller's business";
    }
  }
}

TEST(ChangeRenderModeTest, AValueOutsideTheFourModesChangesNothing) {
  Material m;
  m.SetInt("_SrcBlend", 7);
  m.EnableKeyword("_ALPHATEST_ON");
  m.renderQueue = 1234;
  AutoTransparent::ChangeRenderMode(m, static_cast<BlendMode>(4));
  AutoTransparent::ChangeRenderMode(m, static_cast<BlendMode>(-1));
  // The sizes matter as much as the values: a count of 1 shows that no further property was added,
  // and the keyword count below does the same for keywords.
  EXPECT_EQ(m.ints().size(), 1u);
  EXPECT_EQ(m.GetInt("_SrcBlend"), 7);
  EXPECT_EQ(m.keywords().size(), 1u);
  EXPECT_EQ(m.renderQueue, 1234);
}

// An obstacle of two renderers (a wall, and a shed with two material slots), a zone watching for
// the camera, the camera itself, and a worker that can walk into the zone as well.
class AutoTransparentTest : public testing_support::HostFixture {
 protected:
  AutoTransparentTest() {
    GameObject& wall = scene().CreateObject("Wall");
    wallRenderer = &wall.AddComponent<MeshRenderer>();
    // A second wall shares the first one's material: what the obstacle does must not show on it.
    neighbour = &scene().CreateObject("Neighbour").AddComponent<MeshRenderer>();

    GameObject& shed = scene().CreateObject("Shed");
    shedRenderer = &shed.AddComponent<MeshRenderer>();

    GameObject& zoneObject = scene().CreateObject("Zone");
    zoneObject.transform().SetPosition(kZonePlace);
    // The visitors carry colliders but no rigidbody, so this is the one body in any meeting of
    // visitor and zone.
    zoneObject.AddComponent<platform::Rigidbody>().isKinematic = true;
    auto& volume = zoneObject.AddComponent<platform::BoxCollider>();
    volume.SetIsTrigger(true);
    volume.SetSize({2.0f, 2.0f, 2.0f});
    zone = &zoneObject.AddComponent<AutoTransparent>();
    zone->hurdleRenderer = {wallRenderer, shedRenderer};

    // Both visitors are built alike and start outside; apart from the object's name, the tag is
    // what sets the camera apart from the worker.
    camera = &MakeVisitor("Main Camera", "MainCamera");
    worker = &MakeVisitor("Worker", "Player");

    // This frame runs before the materials get their colours, so whatever happens in it comes
    // before the state the tests compare with.
    Frames(1);
    MaterialRef brick = wallRenderer->sharedMaterial();
    brick->color = kBrick;
    neighbour->SetSharedMaterial(brick);
    shedRenderer->SetSharedMaterials({std::make_shared<Material>(), std::make_shared<Material>()});
    shedRenderer->sharedMaterials()[0]->color = kSlate;
    shedRenderer->sharedMaterials()[1]->color = kBrick;
    // Holds references to the original materials, not copies of their contents. They stay alive
    // after the renderer's slots are replaced, and a comparison with this list asks whether the
    // slots still hold the very same objects.
    shedBefore = shedRenderer->sharedMaterials();
  }

  GameObject& MakeVisitor(const char* name, const char* tag) {
    GameObject& visitor = scene().CreateObject(name);
    visitor.tag = tag;
    visitor.transform().SetPosition(kAway);
    auto& sphere = visitor.AddComponent<platform::SphereCollider>();
    sphere.SetIsTrigger(true);
    return visitor;
  }

  // The visitor is put in place at once rather than walked in, and the frames that follow let the
  // zone notice it. A second entry needs a Leave in between, or the visitor would never have been
  // outside.
  void Enter(GameObject& visitor) {
    visitor.transform().SetPosition(kZonePlace);
    Frames(3);
  }
  void Leave(GameObject& visitor) {
    visitor.transform().SetPosition(kAway);
    Frames(3);
  }

  // Takes red, green and blue from `colour` but not its alpha: kBrick has alpha 1.0, while a
  // see-through copy is expected to have the separate `alpha`, 0.2 by default.
  static void ExpectSeeThrough(const Material& m, const platform::Color& colour, float alpha,
                               BlendMode mode) {
    EXPECT_FLOAT_EQ(m.color.r, colour.r);
    EXPECT_FLOAT_EQ(m.color.g, colour.g);
    EXPECT_FLOAT_EQ(m.color.b, colour.b);
    EXPECT_FLOAT_EQ(m.color.a, alpha);
    ExpectMode(m, ModeOf(mode));
  }

  MeshRenderer* wallRenderer = nullptr;
  MeshRenderer* neighbour = nullptr;
  MeshRenderer* shedRenderer = nullptr;
  AutoTransparent* zone = nullptr;
  GameObject* camera = nullptr;
  GameObject* worker = nullptr;
  std::vector<MaterialRef> shedBefore;
};

TEST_F(AutoTransparentTest, TheCameraEnteringMakesTheMainMaterialsSeeThroughCopiesWithTheDefaults) {
  const MaterialRef brick = wallRenderer->sharedMaterial();
  Enter(*camera);

  const MaterialRef seeThrough = wallRenderer->sharedMaterial();
  ASSERT_NE(seeThrough, brick) << "the obstacle gets a copy of its own";
  ExpectSeeThrough(*seeThrough, kBrick, 0.2f, BlendMode::Transparent);
  EXPECT_EQ(brick->color, kBrick) << "the material it copied is untouched";
  EXPECT_EQ(neighbour->sharedMaterial(), brick) << "a renderer sharing the old material keeps it";
  EXPECT_EQ(seeThrough->GetInt("_DstBlend"), 10);

  const auto shed = shedRenderer->sharedMaterials();
  ASSERT_EQ(shed.size(), 2u);
  ExpectSeeThrough(*shed[0], kSlate, 0.2f, BlendMode::Transparent);
  EXPECT_EQ(shed[1], shedBefore[1]) << "without multiMats only the main material turns";
  EXPECT_THAT(log().lines(), testing::IsEmpty());
}

TEST_F(AutoTransparentTest, FadeBlendsBySourceAlphaAndSwitchesOnAlphaBlending) {
  zone->Mode = BlendMode::Fade;
  zone->alpha = 0.5f;
  Enter(*camera);
  const Material& m = *wallRenderer->sharedMaterial();
  ExpectSeeThrough(m, kBrick, 0.5f, BlendMode::Fade);
  // Written out as literals, these hold even if the table is edited, and they name what separates
  // Fade from Transparent: source blend 5 instead of 1, and the other keyword.
  EXPECT_EQ(m.GetInt("_SrcBlend"), 5);
  EXPECT_TRUE(m.IsKeywordEnabled("_ALPHABLEND_ON"));
  EXPECT_FALSE(m.IsKeywordEnabled("_ALPHAPREMULTIPLY_ON"));
}

TEST_F(AutoTransparentTest, AnythingButTheCameraEnteringChangesNothing) {
  const MaterialRef brick = wallRenderer->sharedMaterial();
  Enter(*worker);
  EXPECT_EQ(wallRenderer->sharedMaterial(), brick);
  EXPECT_EQ(shedRenderer->sharedMaterials(), shedBefore);
  // The same reference alone would not rule out a change made inside the material, so its queue
  // and alpha are read too.
  EXPECT_EQ(brick->renderQueue, platform::kShaderRenderQueue);
  EXPECT_FLOAT_EQ(brick->color.a, 1.0f);
}

TEST_F(AutoTransparentTest, TheCameraLeavingChangesNothingAndAnotherEntryCopiesAgainAlike) {
  Enter(*camera);
  const MaterialRef first = wallRenderer->sharedMaterial();
  Leave(*camera);
  EXPECT_EQ(wallRenderer->sharedMaterial(), first) << "the obstacle stays see-through";

  Enter(*camera);
  const MaterialRef second = wallRenderer->sharedMaterial();
  EXPECT_NE(second, first);
  // The second copy is made from an already see-through one. The alpha is set, not multiplied:
  // lowering 0.2 by a factor of 0.2 again would give 0.04 and fail here.
  ExpectSeeThrough(*second, kBrick, 0.2f, BlendMode::Transparent);
}

// The copy it keeps is the one it made last, so a single renderer shows it.
TEST_F(AutoTransparentTest, AnotherEntryMakesItsLastCopyOverWhenNothingElseHoldsIt) {
  zone->hurdleRenderer = {wallRenderer};
  const MaterialRef brick = wallRenderer->sharedMaterial();
  Enter(*camera);
  const Material* first = wallRenderer->sharedMaterial().get();
  Leave(*camera);
  zone->Mode = BlendMode::Fade;
  zone->alpha = 0.5f;
  Enter(*camera);
  EXPECT_EQ(wallRenderer->sharedMaterial().get(), first);
  ExpectSeeThrough(*wallRenderer->sharedMaterial(), kBrick, 0.5f, BlendMode::Fade);
  EXPECT_EQ(neighbour->sharedMaterial(), brick);
  EXPECT_FLOAT_EQ(brick->color.a, 1.0f);
}

TEST_F(AutoTransparentTest, WithDisableTheRenderersObjectsHideAndTheirMaterialsStayAsTheyWere) {
  // Hiding takes precedence over the two settings below, which would otherwise show as replaced
  // slots and an alpha of 0.5.
  zone->disable = true;
  zone->multiMats = true;
  zone->alpha = 0.5f;
  const MaterialRef brick = wallRenderer->sharedMaterial();
  Enter(*camera);
  EXPECT_FALSE(wallRenderer->gameObject().activeSelf());
  EXPECT_FALSE(shedRenderer->gameObject().activeSelf());
  EXPECT_EQ(wallRenderer->sharedMaterial(), brick);
  EXPECT_EQ(shedRenderer->sharedMaterials(), shedBefore);
  EXPECT_FLOAT_EQ(brick->color.a, 1.0f);

  Leave(*camera);
  EXPECT_FALSE(wallRenderer->gameObject().activeSelf()) << "nothing shows them again";
}

TEST_F(AutoTransparentTest, WithMultiMatsEverySlotTurnsAndInitMakesOnlyTheMainOnesOpaque) {
  zone->multiMats = true;
  zone->Mode = BlendMode::Cutout;
  Enter(*camera);
  auto shed = shedRenderer->sharedMaterials();
  ASSERT_EQ(shed.size(), 2u);
  EXPECT_NE(shed[0], shedBefore[0]);
  EXPECT_NE(shed[1], shedBefore[1]);
  ExpectSeeThrough(*shed[0], kSlate, 0.2f, BlendMode::Cutout);
  ExpectSeeThrough(*shed[1], kBrick, 0.2f, BlendMode::Cutout);
  EXPECT_EQ(shedBefore[1]->renderQueue, platform::kShaderRenderQueue) << "the originals are untouched";

  zone->Init();
  const MaterialRef wall = wallRenderer->sharedMaterial();
  ExpectMode(*wall, ModeOf(BlendMode::Opaque));
  EXPECT_FLOAT_EQ(wall->color.a, 0.2f) << "opaque again, but the lowered alpha stays";
  // The local vector is a copy of the slot list, so it is read again to see what the renderer
  // holds after Init. Slot 0 must now be opaque while slot 1 is still Cutout.
  shed = shedRenderer->sharedMaterials();
  ExpectMode(*shed[0], ModeOf(BlendMode::Opaque));
  ExpectSeeThrough(*shed[1], kBrick, 0.2f, BlendMode::Cutout);
}

TEST_F(AutoTransparentTest, InitIsAnOperationTheSceneCanCall) {
  Enter(*camera);
  // The operation is looked up by its name as text, so renaming it breaks callers without a
  // compile error; the result must be true for the name to count as found.
  ASSERT_TRUE(zone->CallOperation("Init"));
  ExpectMode(*wallRenderer->sharedMaterial(), ModeOf(BlendMode::Opaque));
}

TEST_F(AutoTransparentTest, AMissingRendererIsPassedOverAndTheOthersStillTurn) {
  GameObject& gone = scene().CreateObject("Gone");
  platform::Ref<MeshRenderer> goneRenderer = &gone.AddComponent<MeshRenderer>();
  // One entry refers to an object about to be destroyed and one was never set. The shed stands
  // after both, so it turns only if the loop carries on past them instead of stopping.
  zone->hurdleRenderer = {wallRenderer, goneRenderer, platform::Ref<MeshRenderer>(), shedRenderer};
  scene().Destroy(gone);
  // Lets the destruction take effect before the camera enters, so the entry meets a reference
  // whose object is gone.
  Frames(1);

  Enter(*camera);
  ExpectSeeThrough(*wallRenderer->sharedMaterial(), kBrick, 0.2f, BlendMode::Transparent);
  ExpectSeeThrough(*shedRenderer->sharedMaterials()[0], kSlate, 0.2f, BlendMode::Transparent);
  zone->Init();
  ExpectMode(*shedRenderer->sharedMaterial(), ModeOf(BlendMode::Opaque));
  EXPECT_THAT(log().lines(), testing::IsEmpty());
}

TEST_F(AutoTransparentTest, AnEmptyListDoesNothing) {
  // The renderers still exist in the scene but the zone no longer lists them, so neither the entry
  // nor Init may reach the wall.
  zone->hurdleRenderer.clear();
  const MaterialRef brick = wallRenderer->sharedMaterial();
  Enter(*camera);
  zone->Init();
  EXPECT_EQ(wallRenderer->sharedMaterial(), brick);
  EXPECT_THAT(log().lines(), testing::IsEmpty());
}

}  // namespace
