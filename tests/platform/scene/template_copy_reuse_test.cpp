// Copies of a template made over destroyed ones: handles to the destroyed copy stay absent, the
// copy is what a fresh one would be and takes its place in the frame order as a new object, and a
// copy or template whose objects or components changed is not made over.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/graphics/mesh_renderer.h"
#include "support/host_fixture.h"
#include "support/recorder.h"

namespace {

using platform::GameObject;
using platform::MaterialRef;
using platform::MeshRenderer;
using platform::Ref;
using platform::Vec3;
using testing::ElementsAre;
using testing_support::Recorder;

// A can's state: a count it changes as it plays, a handle into its own subtree and one outside.
struct Can : platform::Behaviour<Can> {
  static constexpr std::string_view kTypeName = "Can";
  int fill = 3;
  int starts = 0;
  Ref<GameObject> cap;
  Ref<GameObject> pump;
  template <class V>
  void Fields(V& v) {
    v("fill", fill);
    v("cap", cap);
    v("pump", pump);
  }
  void Start() override { ++starts; }
};

struct Label : platform::Behaviour<Label> {
  static constexpr std::string_view kTypeName = "Label";
};

class TemplateCopyReuseTest : public testing_support::HostFixture {
 protected:
  TemplateCopyReuseTest() : canTemplate(scene().CreateTemplate("Can")) {
    canTemplate.tag = "Can";
    Can& can = canTemplate.AddComponent<Can>();
    GameObject& cap = scene().CreateObject("Cap", &canTemplate);
    cap.transform().SetLocalPosition({0, 1, 0});
    can.cap = cap;
    can.pump = pump;
    scene().Begin();
  }

  GameObject& MakeCan(const Vec3& where = {}) { return scene().Instantiate(canTemplate, where); }
  // Destroys the copy and lets the frame end, so that it is kept for the next copy.
  void UseUp(GameObject& can) {
    scene().Destroy(can);
    Frames(1);
  }

  GameObject& pump = scene().CreateObject("Pump");
  GameObject& canTemplate;
};

TEST_F(TemplateCopyReuseTest, HandlesToADestroyedCopyStayAbsentOnceALaterCopyIsMadeOverIt) {
  GameObject& first = MakeCan();
  const Ref<GameObject> object = first;
  const Ref<platform::Transform> transform = first.transform();
  const Ref<Can> can = first.GetComponent<Can>();
  const Ref<GameObject> cap = first.FindChild("Cap");
  const std::size_t live = platform::handle_table::LiveCount();
  UseUp(first);
  EXPECT_EQ(platform::handle_table::LiveCount(), live - 5) << "two objects, two transforms, one component";

  GameObject& second = MakeCan();
  ASSERT_EQ(&second, &first) << "the later copy is made over the destroyed one";
  for (const bool alive : {object.IsAlive(), transform.IsAlive(), can.IsAlive(), cap.IsAlive()})
    EXPECT_FALSE(alive);
  EXPECT_THROW(*can, platform::MissingReference);
  EXPECT_FALSE(object == Ref<GameObject>(second));
  EXPECT_EQ(Ref<GameObject>(second).Get(), &second);
  EXPECT_EQ(platform::handle_table::LiveCount(), live);
}

TEST_F(TemplateCopyReuseTest, ACopyMadeOverADestroyedOneIsWhatAFreshCopyWouldBe) {
  GameObject& first = MakeCan({1, 0, 0});
  Frames(1);
  Can& played = *first.GetComponent<Can>();
  played.fill = 0;
  played.pump = nullptr;
  played.SetEnabled(false);
  first.name = "Empty";
  first.tag = "Untagged";
  first.transform().SetLocalScale({2, 2, 2});
  GameObject& firstCap = *first.FindChild("Cap");
  firstCap.transform().SetLocalPosition({5, 5, 5});
  firstCap.SetActive(false);
  UseUp(first);

  GameObject& second = MakeCan({4, 0, 0});
  ASSERT_EQ(&second, &first);
  EXPECT_EQ(second.name, "Can");
  EXPECT_EQ(second.tag, "Can");
  EXPECT_EQ(second.transform().localScale(), Vec3(1, 1, 1));
  GameObject* cap = second.FindChild("Cap");
  ASSERT_NE(cap, nullptr);
  EXPECT_TRUE(cap->activeSelf());
  EXPECT_EQ(cap->transform().position(), Vec3(4, 1, 0));
  const Can& can = *second.GetComponent<Can>();
  EXPECT_EQ(can.fill, 3);
  EXPECT_EQ(can.cap.Get(), cap) << "its own part, not the template's";
  EXPECT_EQ(can.pump.Get(), &pump);
  EXPECT_TRUE(can.isActiveAndEnabled());
  Frames(1);
  EXPECT_EQ(can.starts, 1) << "it starts once, as a new copy";
  EXPECT_EQ(scene().objectCount(), 3u);
}

TEST_F(TemplateCopyReuseTest, ACopyMadeOverTakesItsTurnsAfterEveryOlderObject) {
  std::vector<std::string> calls;
  GameObject& recorded = scene().CreateTemplate("Recorded");
  recorded.AddComponent<Recorder>(calls);
  GameObject& first = scene().Instantiate(recorded, {});
  scene().CreateObject("Older").AddComponent<Recorder>(calls);
  UseUp(first);
  GameObject& second = scene().Instantiate(recorded, {});
  ASSERT_EQ(&second, &first);
  second.name = "Newer";
  calls.clear();
  Frames(1);
  std::erase_if(calls, [](const std::string& call) { return !call.ends_with("Update"); });
  EXPECT_THAT(calls, ElementsAre("Older.FixedUpdate", "Newer.FixedUpdate", "Older.Update", "Newer.Update",
                                 "Older.LateUpdate", "Newer.LateUpdate"));
}

TEST_F(TemplateCopyReuseTest, ACopyOrTemplateWhoseComponentsChangedIsNotMadeOver) {
  GameObject& grown = MakeCan();
  grown.AddComponent<Label>();
  UseUp(grown);
  GameObject& plain = MakeCan();
  EXPECT_EQ(plain.components().size(), 1u);

  UseUp(plain);
  canTemplate.AddComponent<Label>();
  GameObject& labelled = MakeCan();
  EXPECT_NE(labelled.GetComponent<Label>(), nullptr);
  EXPECT_EQ(labelled.components().size(), 2u);
  EXPECT_NE(labelled.FindChild("Cap"), nullptr);
}

// The material a renderer makes at creation: a copy made over gets one of its template's colour
// and nothing the destroyed copy's had, and a material someone still holds is left alone.
TEST_F(TemplateCopyReuseTest, ARendererMadeOverGetsAFreshMaterialAndLeavesAHeldOneAlone) {
  constexpr platform::Color kRed{1, 0, 0, 1};
  GameObject& bundleTemplate = scene().CreateTemplate("Bundle");
  bundleTemplate.AddComponent<MeshRenderer>().color = kRed;

  GameObject& first = scene().Instantiate(bundleTemplate, {});
  const MaterialRef held = first.GetComponent<MeshRenderer>()->sharedMaterial();
  held->SetFloat("_Glow", 1.0f);
  held->color = {0, 1, 0, 1};
  UseUp(first);
  GameObject& second = scene().Instantiate(bundleTemplate, {});
  ASSERT_EQ(&second, &first);
  MaterialRef made = second.GetComponent<MeshRenderer>()->sharedMaterial();
  EXPECT_NE(made, held);
  EXPECT_EQ(held->GetFloat("_Glow"), 1.0f);
  EXPECT_EQ(held->color, platform::Color(0, 1, 0, 1));

  made->SetFloat("_Glow", 2.0f);
  made->EnableKeyword("_EMISSION");
  made.reset();
  UseUp(second);
  const MaterialRef third =
      scene().Instantiate(bundleTemplate, {}).GetComponent<MeshRenderer>()->sharedMaterial();
  EXPECT_EQ(third->color, kRed);
  EXPECT_FALSE(third->HasFloat("_Glow"));
  EXPECT_FALSE(third->IsKeywordEnabled("_EMISSION"));
}

}  // namespace
