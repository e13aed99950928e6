// The built-in site's drill site: the worker walks onto its pad, the rig's camera takes over, holding
// the screen drills it, and the site is left with its oil flowing and the next plots outlined.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "default_site_fixture.h"
#include "game/core/game_manager.h"
#include "game/core/ui_manager.h"
#include "game/expansion/drill_controller.h"
#include "platform/graphics/camera.h"
#include "platform/input/input_script.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene.h"

namespace {

using platform::GameObject;
using platform::Vec2;
using platform::Vec3;

class DrillSiteSceneTest : public testing_support::DefaultSiteFixture {
 protected:
  static constexpr const char* kSite = "Site/DrillSiteArea";

  GameObject* Find(const std::string& path) { return scene().Find(std::string(kSite) + "/" + path); }
  bool Active(const std::string& path) {
    GameObject* object = Find(path);
    return object && object->activeInHierarchy();
  }

  // Walks the worker from the start straight towards the site until its zone is gone.
  bool WalkOntoThePad() {
    const Vec3 site = scene().Find(kSite)->transform().position();
    const Vec2 towards = glm::normalize(Vec2(site.x, site.z));
    for (int frame = 0; frame < 600 && Find("DrillZone"); ++frame) Frames(1, Stick(towards));
    return !Find("DrillZone");
  }
};

// The screen held as an input script says it: the mouse button, or a finger as a page reports it
// (a touch and no pointer).
class HoldingTheScreen : public DrillSiteSceneTest, public testing::WithParamInterface<const char*> {
 protected:
  static platform::InputFrame Held(const char* line) {
    std::vector<platform::InputScript::Error> errors;
    platform::InputScript script = platform::InputScript::Parse(line, errors);
    EXPECT_THAT(errors, testing::IsEmpty());
    return script.FrameAt(0.0);
  }
};

TEST_P(HoldingTheScreen, DrillsTheSiteAndHandsTheViewBack) {
  ASSERT_TRUE(LoadDefaultSite());
  GameObject& mainCamera = *scene().Find("Main Camera");
  ASSERT_EQ(platform::Camera::Active(scene()), mainCamera.GetComponent<platform::Camera>());
  EXPECT_TRUE(Active("Marking"));
  EXPECT_FALSE(Active("NextPlots"));

  ASSERT_TRUE(WalkOntoThePad());
  Seconds(1.5);
  EXPECT_FALSE(game::GameManager::instance->mainPlayer->activeSelf());
  EXPECT_EQ(platform::Camera::Active(scene()), Find("DrillCamera")->GetComponent<platform::Camera>());
  EXPECT_TRUE(game::UiManager::instance->bar->activeSelf());

  auto& rig = *Find("DrillRig")->GetComponent<game::DrillController>();
  int heldFrames = 0;
  const platform::InputFrame held = Held(GetParam());
  for (; heldFrames < 60 * 30 && rig.isCanDrill(); ++heldFrames) Frames(1, held);
  ASSERT_FALSE(rig.isCanDrill()) << "the bit never got deep enough";
  // The bar is laid out so that the arrow has reached the oil at its foot by then.
  EXPECT_LT(game::UiManager::instance->arrow->transform().localPosition().y, 150.0f);
  for (const char* piece : {"Gravel1", "Gravel2", "Gravel3", "Gravel4", "Gravel5"})
    EXPECT_NE(Find(std::string("DrillRig/") + piece)->GetComponent<platform::Rigidbody>(), nullptr)
        << piece << " lies in the bit's way and is knocked loose";
  EXPECT_EQ(Find("DrillRig/Dust"), nullptr) << "the dust of the rig going up has gone";
  Seconds(1.2);

  EXPECT_TRUE(Active("OilFlow"));
  EXPECT_FALSE(Active("DrillRig"));
  EXPECT_FALSE(Active("Marking"));
  EXPECT_TRUE(Active("NextPlots"));
  EXPECT_FALSE(game::UiManager::instance->bar->activeSelf());
  EXPECT_EQ(platform::Camera::Active(scene()), mainCamera.GetComponent<platform::Camera>());
  GameObject& player = *game::GameManager::instance->mainPlayer;
  EXPECT_TRUE(player.activeSelf());
  const Vec3 spot = Find("DrillRig/Operator/PlayerSpot")->transform().position();
  EXPECT_NEAR(glm::distance(player.transform().position(), spot), 0.0f, 0.05f);
  EXPECT_THAT(log().lines(), testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Input, HoldingTheScreen, testing::Values("0 pointer 640 360", "0 touch 640 360"),
                         [](const auto& paramInfo) {
                           return std::string(paramInfo.param).find("touch") != std::string::npos
                                      ? "Finger"
                                      : "MouseButton";
                         });

// A drilled site stays drilled: the next run finds the oil flowing and the next plots outlined,
// with no pad to walk onto and the worker free.
TEST_F(DrillSiteSceneTest, ADrilledSiteIsStillDrilledOnTheNextRun) {
  ASSERT_TRUE(LoadDefaultSite());
  ASSERT_TRUE(WalkOntoThePad());
  Seconds(1.5);
  auto& rig = *Find("DrillRig")->GetComponent<game::DrillController>();
  platform::InputFrame held;
  held.pointerHeld = true;
  held.pointerPosition = {640.0f, 360.0f};
  for (int frame = 0; frame < 60 * 30 && rig.isCanDrill(); ++frame) Frames(1, held);
  Seconds(1.2);
  ASSERT_TRUE(game::GameManager::instance->mainPlayer->activeSelf());

  ASSERT_TRUE(LoadDefaultSite());
  Frames(2);
  EXPECT_EQ(Find("DrillZone"), nullptr);
  EXPECT_TRUE(Active("OilFlow"));
  EXPECT_FALSE(Active("DrillRig"));
  EXPECT_FALSE(Active("Marking"));
  EXPECT_TRUE(Active("NextPlots"));
  EXPECT_TRUE(game::GameManager::instance->mainPlayer->activeSelf());
  EXPECT_EQ(platform::Camera::Active(scene()), scene().Find("Main Camera")->GetComponent<platform::Camera>());
}

}  // namespace
