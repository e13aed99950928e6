// Loading a sound scene file: every field bound, every reference resolved to the right object,
// templates copied (at load and at run time) with their references pointing into the copy, and a
// file with faults never running a single component step.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "platform/scene_file/scene_file.h"
#include "support/host_fixture.h"
#include "support/recorder.h"
#include "support/scene_components.h"
#include "support/test_folder.h"

namespace {

using platform::GameObject;
using platform::Vec3;
using testing::ElementsAre;
using testing_support::Gauge;
using testing_support::Linker;
using Mood = testing_support::Gauge::Mood;

constexpr std::string_view kSite = R"({
  "//": "a scene with every kind of field and reference",
  "templates": [
    {"name": "Can", "tag": "Pump", "position": [9, 9, 9],
     "children": [{"name": "Lid", "position": [0, 1, 0]}],
     "components": [
       {"type": "Linker", "target": "Can/Lid", "anchor": "Can", "gauge": "Can:Gauge", "slots": ["Site", "Can/Lid"],
        "spawn": "Can", "hooks": [{"target": "Can", "operation": "Fill"}]},
       {"type": "Gauge", "count": 7}]}
  ],
  "objects": [
    {"name": "Site", "children": [
      {"name": "Pump", "tag": "Pump", "active": false, "layer": "IgnoreRaycast",
       "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
       "components": [
         {"type": "Gauge", "enabled": false, "//why": "switched on by the tutorial",
          "on": true, "count": -5, "level": 255, "speed": 2.5, "precise": 0.125, "label": "Pump \u00f8",
          "size": [1, 2], "offset": [3, 4, 5], "tint": "#FF800080", "mood": "Busy", "steps": [1, 2, 3],
          "flags": [true, false], "names": ["a", "b"], "points": [[1, 0, 0], [0, 1, 0]], "moods": ["Busy", "Calm"]}]},
      {"name": "Can1", "template": "Can", "position": [5, 0, 0]}
    ]},
    {"name": "Control", "components": [
      {"type": "Linker", "target": "Site/Pump", "anchor": "Site/Can1/Lid", "gauge": "Site/Pump", "any": "Site/Pump:Gauge",
       "slots": ["Site", null, "Site/Can1"], "gauges": ["Site/Pump:Gauge", "Site/Can1"], "spawn": "Can",
       "spawns": ["Can"], "hooks": [{"target": "Site/Pump", "operation": "Drain", "weight": 3}]},
      {"type": "Gauge", "tint": [0.5, 0.25, 1, 1]}]}
  ]
})";

void ExpectNear(const Vec3& a, const Vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class SceneFileLoadTest : public testing_support::HostFixture {
 protected:
  SceneFileLoadTest() {
    testing_support::RegisterSceneTestComponents(registry);
    registry.Add<testing_support::Recorder>(
        [this] { return std::make_unique<testing_support::Recorder>(calls); });
  }

  platform::SceneLoad Load(std::string_view text) {
    return platform::LoadSceneText("site.json", text, rules, host().NewScene());
  }

  std::vector<std::string> calls;
  platform::ComponentRegistry registry;
  platform::SceneRules rules{registry, testing_support::IsTestTag};
};

TEST_F(SceneFileLoadTest, EveryPlainFieldAndObjectPropertyIsBound) {
  platform::SceneLoad load = Load(kSite);
  ASSERT_TRUE(load.scene) << (load.faults.empty() ? "" : load.faults.front().ToString());
  const platform::Scene& scene = *load.scene;

  GameObject* pump = scene.Find("Site/Pump");
  ASSERT_NE(pump, nullptr);
  EXPECT_EQ(pump->tag, "Pump");
  EXPECT_FALSE(pump->activeSelf());
  EXPECT_EQ(pump->layer, platform::Layer::IgnoreRaycast);
  ExpectNear(pump->transform().localPosition(), {1, 2, 3});
  ExpectNear(pump->transform().localEulerAngles(), {0, 90, 0});
  ExpectNear(pump->transform().localScale(), {2, 2, 2});

  const Gauge* gauge = pump->GetComponent<Gauge>();
  ASSERT_NE(gauge, nullptr);
  EXPECT_FALSE(gauge->enabled());
  EXPECT_TRUE(gauge->on);
  EXPECT_EQ(gauge->count, -5);
  EXPECT_EQ(gauge->level, 255);
  EXPECT_FLOAT_EQ(gauge->speed, 2.5f);
  EXPECT_DOUBLE_EQ(gauge->precise, 0.125);
  EXPECT_EQ(gauge->label, "Pump \xc3\xb8");
  EXPECT_EQ(gauge->size, platform::Vec2(1, 2));
  EXPECT_EQ(gauge->offset, Vec3(3, 4, 5));
  EXPECT_EQ(gauge->tint, platform::Color(1.0f, 128 / 255.0f, 0.0f, 128 / 255.0f));
  EXPECT_EQ(gauge->mood, Mood::Busy);
  EXPECT_THAT(gauge->steps, ElementsAre(1, 2, 3));
  EXPECT_THAT(gauge->flags, ElementsAre(true, false));
  EXPECT_THAT(gauge->names, ElementsAre("a", "b"));
  EXPECT_THAT(gauge->points, ElementsAre(Vec3(1, 0, 0), Vec3(0, 1, 0)));
  EXPECT_THAT(gauge->moods, ElementsAre(Mood::Busy, Mood::Calm));

  const Gauge* control = scene.Find("Control")->GetComponent<Gauge>();
  EXPECT_EQ(control->tint, platform::Color(0.5f, 0.25f, 1.0f, 1.0f));
  EXPECT_EQ(control->count, 0) << "a field the file leaves out keeps the class's default";

  EXPECT_EQ(load.summary.objects, 5u);
  EXPECT_EQ(load.summary.components, 5u);
  EXPECT_EQ(load.summary.templates, 1u);
}

TEST_F(SceneFileLoadTest, WhatAChildLeavesOutIsTheIdentityUnderAnyParent) {
  platform::SceneLoad load = Load(R"({"objects": [
    {"name": "Panel", "position": [0, 2.4, 0], "rotation": [0, 30, 0], "scale": [0.01, 0.01, 0.01],
     "children": [{"name": "Label"}, {"name": "Moved", "position": [-25, 0, 0]}]}
  ]})");
  ASSERT_TRUE(load.scene);
  const platform::Transform& label = load.scene->Find("Panel/Label")->transform();
  ExpectNear(label.localPosition(), {0, 0, 0});
  ExpectNear(label.localScale(), {1, 1, 1});
  ExpectNear(label.localEulerAngles(), {0, 0, 0});
  ExpectNear(label.position(), {0, 2.4f, 0});
  ExpectNear(load.scene->Find("Panel/Moved")->transform().localScale(), {1, 1, 1});
  EXPECT_NEAR(load.scene->Find("Panel/Moved")->transform().lossyScale().x, 0.01f, 1e-6f);
}

TEST_F(SceneFileLoadTest, ReferencesResolveToTheObjectsTheirPathsName) {
  platform::SceneLoad load = Load(kSite);
  ASSERT_TRUE(load.scene);
  const platform::Scene& scene = *load.scene;
  GameObject* site = scene.Find("Site");
  GameObject* pump = scene.Find("Site/Pump");
  GameObject* can1 = scene.Find("Site/Can1");
  GameObject* canTemplate = scene.FindTemplate("Can");
  ASSERT_TRUE(site && pump && can1 && canTemplate);

  const Linker& linker = *scene.Find("Control")->GetComponent<Linker>();
  EXPECT_EQ(linker.target.Get(), pump);
  EXPECT_EQ(linker.anchor.Get(), &can1->FindChild("Lid")->transform());
  EXPECT_EQ(linker.gauge.Get(), pump->GetComponent<Gauge>());
  EXPECT_EQ(linker.any.Get(), pump->GetComponent<Gauge>());
  ASSERT_EQ(linker.slots.size(), 3u);
  EXPECT_EQ(linker.slots[0].Get(), site);
  EXPECT_FALSE(linker.slots[1]) << "null leaves a slot empty";
  EXPECT_EQ(linker.slots[2].Get(), can1);
  EXPECT_THAT(linker.gauges, ElementsAre(pump->GetComponent<Gauge>(), can1->GetComponent<Gauge>()));
  EXPECT_EQ(linker.spawn.Get(), canTemplate);
  EXPECT_THAT(linker.spawns, ElementsAre(platform::TemplateRef(*canTemplate)));
  ASSERT_EQ(linker.hooks.size(), 1u);
  EXPECT_EQ(linker.hooks[0].target.Get(), pump->GetComponent<Gauge>());
  EXPECT_EQ(linker.hooks[0].operation, "Drain");
  EXPECT_EQ(linker.hooks[0].weight, 3);
}

TEST_F(SceneFileLoadTest, ACopyOfATemplateInTheFileHasItsPathsLeadIntoTheCopy) {
  platform::SceneLoad load = Load(kSite);
  ASSERT_TRUE(load.scene);
  const platform::Scene& scene = *load.scene;
  GameObject* can1 = scene.Find("Site/Can1");
  GameObject* canTemplate = scene.FindTemplate("Can");
  ASSERT_TRUE(can1 && canTemplate);

  EXPECT_EQ(can1->tag, "Pump") << "the template's properties come along";
  ExpectNear(can1->transform().localPosition(), {5, 0, 0});
  const Linker& copied = *can1->GetComponent<Linker>();
  EXPECT_EQ(copied.target.Get(), can1->FindChild("Lid"));
  EXPECT_EQ(copied.anchor.Get(), &can1->transform());
  EXPECT_EQ(copied.gauge.Get(), can1->GetComponent<Gauge>());
  EXPECT_THAT(copied.slots, ElementsAre(scene.Find("Site"), can1->FindChild("Lid")));
  EXPECT_EQ(copied.spawn.Get(), canTemplate);
  EXPECT_EQ(can1->GetComponent<Gauge>()->count, 7);

  const Linker& original = *canTemplate->GetComponent<Linker>();
  EXPECT_EQ(original.target.Get(), canTemplate->FindChild("Lid"));
}

TEST_F(SceneFileLoadTest, ACopyMadeAtRunTimeHasItsReferencesRemappedIntoTheCopy) {
  platform::SceneLoad load = Load(kSite);
  ASSERT_TRUE(load.scene);
  platform::Scene& scene = host().LoadScene(std::move(load.scene));
  const Linker& spawner = *scene.Find("Control")->GetComponent<Linker>();

  GameObject& copy = scene.Instantiate(*spawner.spawn, {0, 0, 7});
  const Linker& copied = *copy.GetComponent<Linker>();
  GameObject* lid = copy.FindChild("Lid");
  ASSERT_NE(lid, nullptr);
  EXPECT_NE(lid, scene.FindTemplate("Can")->FindChild("Lid"));
  EXPECT_EQ(copied.target.Get(), lid);
  EXPECT_EQ(copied.anchor.Get(), &copy.transform());
  EXPECT_EQ(copied.gauge.Get(), copy.GetComponent<Gauge>());
  EXPECT_THAT(copied.slots, ElementsAre(scene.Find("Site"), lid)) << "a scene object outside the copy stays";
  EXPECT_EQ(copied.spawn.Get(), scene.FindTemplate("Can"))
      << "a template reference keeps naming the template";
  ExpectNear(lid->transform().position(), {0, 1, 7});
}

TEST_F(SceneFileLoadTest, AFileWithFaultsNeverRunsAComponentStep) {
  const std::string sound = R"({"objects": [{"name": "A", "components": [{"type": "Recorder"}]},
                                            {"name": "B", "components": [{"type": "Linker", "target": "A"}]}]})";
  std::string faulty = sound;
  faulty.replace(faulty.find("\"target\": \"A\""), 13, "\"target\": \"Z\"");
  const std::size_t handlesBefore = platform::handle_table::LiveCount();

  platform::SceneLoad load = Load(faulty);
  EXPECT_EQ(load.scene, nullptr);
  EXPECT_THAT(load.faults, testing::SizeIs(1));
  EXPECT_EQ(platform::handle_table::LiveCount(), handlesBefore) << "nothing of the half-built scene is left";
  Frames(3);
  EXPECT_TRUE(calls.empty());

  platform::SceneLoad good = Load(sound);
  ASSERT_TRUE(good.scene);
  EXPECT_TRUE(calls.empty()) << "loading runs nothing; the host does, once the scene is loaded";
  host().LoadScene(std::move(good.scene));
  Frames(1);
  EXPECT_THAT(calls, testing::Contains("A.Update"));
}

TEST_F(SceneFileLoadTest, CheckingAFileGivesItsSummaryOrItsFaults) {
  const std::filesystem::path folder = platform::testing::FreshTestFolder();
  const std::string path = (folder / "site.json").string();
  std::ofstream(path) << kSite;

  const platform::SceneCheck check = platform::CheckSceneFile(path, rules);
  EXPECT_TRUE(check.ok());
  EXPECT_EQ(check.SummaryLine(), path + ": 5 objects, 5 components, 1 templates");

  const platform::SceneCheck missing = platform::CheckSceneFile((folder / "none.json").string(), rules);
  ASSERT_THAT(missing.faults, testing::SizeIs(1));
  EXPECT_EQ(missing.faults[0].ToString(),
            (folder / "none.json").string() + ": cannot read the file: there is no such file");

  platform::SceneLoad load = platform::LoadSceneFile(path, rules, host().NewScene());
  EXPECT_TRUE(load.scene);
}

// The file is read in blocks: sizes around the limit and across block ends are read whole, and
// one byte past the limit is refused.
TEST_F(SceneFileLoadTest, AFileIsReadWholeUpToTheLimitAndRefusedPastIt) {
  const std::filesystem::path folder = platform::testing::FreshTestFolder();
  const std::string path = (folder / "site.json").string();
  platform::SceneRules limited = rules;
  limited.limits.fileBytes = 200000;  // more than three blocks
  for (const std::size_t size : {kSite.size(), std::size_t{65536}, std::size_t{65537}, std::size_t{199999},
                                 std::size_t{200000}, std::size_t{200001}, std::size_t{300000}}) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        << kSite << std::string(size - std::min(size, kSite.size()), ' ');
    const platform::SceneCheck check = platform::CheckSceneFile(path, limited);
    if (size <= limited.limits.fileBytes) {
      EXPECT_TRUE(check.ok()) << size;
    } else {
      ASSERT_THAT(check.faults, testing::SizeIs(1)) << size;
      EXPECT_EQ(check.faults[0].message, "cannot read the file: it is larger than 200000 bytes") << size;
    }
  }
}

TEST_F(SceneFileLoadTest, LoadingIntoASceneThatHasBegunIsRefused) {
  auto begun = host().NewScene();
  begun->Begin();
  EXPECT_THROW(platform::LoadSceneText("site.json", kSite, rules, std::move(begun)), std::invalid_argument);
}

}  // namespace
