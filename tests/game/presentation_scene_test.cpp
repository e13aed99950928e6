// The built-in site's presentation: the crate and the refiner turn see-through when the following
// camera comes to where they hide the worker, the worker's counter and every other world label
// and gauge face the way the camera looks, and a level file sets the presentation and ads fields by name.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "default_site_fixture.h"
#include "embedded/oil_site.h"
#include "game/ads/ads.h"
#include "game/ads/timer_ad.h"
#include "game/core/tags.h"
#include "game/game_components.h"
#include "game/presentation/auto_transparent.h"
#include "game/presentation/camera_look_at.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/scene/scene_query.h"
#include "platform/scene_file/scene_file.h"
#include "platform/services/settings.h"
#include "platform/ui/ui_element.h"

namespace {

using platform::Vec2;

// Loads the built-in site in the constructor, so each test body starts at the site's first state
// and moves the story on only through stick input and time. The tests then read the materials and
// transforms that the running components left behind; none of them calls a component directly.
class PresentationSceneTest : public testing_support::DefaultSiteFixture {
 protected:
  PresentationSceneTest() { LoadDefaultSite(); }
  // Finds the object and its renderer again on each call, so a caller sees the material the
  // renderer has now. The path must name an object with a MeshRenderer, since neither lookup is
  // checked for null here.
  platform::Material& MainMaterialOf(const char* path) {
    return *scene().Find(path)->GetComponent<platform::MeshRenderer>()->sharedMaterial();
  }
};

TEST_F(PresentationSceneTest, TheCrateTurnsSeeThroughOnceTheWorkerIsBehindItAndTheTreeStaysAsItWas) {
  Frames(2);
  // Stops the test before MainMaterialOf would follow a null object.
  ASSERT_NE(scene().Find("Site/Crate"), nullptr);
  EXPECT_FLOAT_EQ(MainMaterialOf("Site/Crate").color.a, 1.0f);

  Seconds(1.0, Stick({0.0f, 1.0f}));  // north, past the crate's row
  Seconds(0.5);
  EXPECT_FLOAT_EQ(MainMaterialOf("Site/Crate").color.a, 1.0f) << "the crate is off to the side";
  // The opaque check above was made with the worker already north of the crate, so this sideways
  // walk is what brings the crate into the line between camera and worker.
  Seconds(0.6, Stick({-1.0f, 0.0f}));  // west, to just behind the crate
  Seconds(1.0);                        // the camera catches up

  const platform::Material& crate = MainMaterialOf("Site/Crate");
  EXPECT_FLOAT_EQ(crate.color.a, 0.2f);
  EXPECT_EQ(crate.renderQueue, 3000);
  EXPECT_FLOAT_EQ(MainMaterialOf("Site/Tree").color.a, 1.0f) << "the tree never stood in the way";
  // Each also holds for an empty log, so the timer ad may have logged any number of times, or not
  // at all, but one line of another kind fails the test.
  EXPECT_THAT(log().lines(), testing::Each(std::string(game::TimerAd::kLogLine)));
}

TEST_F(PresentationSceneTest, TheRefinerTurnsSeeThroughWhenTheWorkerWalksRoundBehindIt) {
  Seconds(0.4, Stick({1.0f, 0.0f}));  // east, clear of the refiner
  Seconds(2.8, Stick({0.0f, 1.0f}));  // north, past it
  // The worker is past the refiner but still east of it, so distance north alone must not trigger
  // the change.
  EXPECT_FLOAT_EQ(MainMaterialOf("Site/Refiner/Body").color.a, 1.0f);
  Seconds(0.6, Stick({-1.0f, 0.0f}));  // west, behind it
  Seconds(1.0);
  const platform::Vec3 worker = scene().Find("Player")->transform().position();
  // Proves the walk really ended behind the refiner, so the alpha below is not judged from a place
  // the worker never reached.
  EXPECT_GT(worker.z, 12.5f);
  EXPECT_FLOAT_EQ(MainMaterialOf("Site/Refiner/Body").color.a, 0.2f);
}

TEST_F(PresentationSceneTest, TheWorkersCounterFacesTheWayTheCameraLooksWhicheverWayTheWorkerTurns) {
  Seconds(0.5, Stick({0.0f, -1.0f}));  // the worker turns to face the camera
  const platform::GameObject* counter = scene().Find("Player/Counter");
  ASSERT_NE(counter, nullptr);
  ASSERT_NE(counter->GetComponent<game::CameraLookAt>(), nullptr);
  const platform::Vec3 forward = counter->transform().forward();
  const platform::Vec3 cameraForward = platform::Camera::Main(scene())->transform().forward();
  EXPECT_NEAR(forward.x, cameraForward.x, 1e-4f);
  EXPECT_NEAR(forward.y, cameraForward.y, 1e-4f);
  EXPECT_NEAR(forward.z, cameraForward.z, 1e-4f);
}

// A gauge or label that kept its own turn would be seen edge-on from some side: a car's gauge as a
// pole when it drives across the view. Cars are on the road after a few seconds.
TEST_F(PresentationSceneTest, EveryWorldLabelAndGaugeFacesTheWayTheCameraLooks) {
  Seconds(6.0);
  const platform::Vec3 cameraForward = platform::Camera::Main(scene())->transform().forward();
  int worldCanvases = 0;
  int onCars = 0;
  for (const platform::Canvas* canvas : platform::FindLiveComponents<platform::Canvas>(scene())) {
    if (canvas->space != platform::CanvasSpace::World) continue;
    ++worldCanvases;
    if (canvas->gameObject().name == "Gauge" && canvas->transform().parent() &&
        canvas->transform().parent()->gameObject().name.starts_with("Car"))
      ++onCars;
    SCOPED_TRACE(canvas->gameObject().name);
    EXPECT_NE(canvas->gameObject().GetComponent<game::CameraLookAt>(), nullptr);
    EXPECT_GT(glm::dot(canvas->transform().forward(), cameraForward), 0.9999f);
  }
  EXPECT_GT(worldCanvases, 8);
  EXPECT_GT(onCars, 2) << "cars on the road, with their gauges";
}

}  // namespace

namespace {

// A reference to a component is written as object name, colon, component type, as in
// "Wall:MeshRenderer". TimerAd gets a delay but no timer, which the test relies on below.
constexpr std::string_view kLevel = R"({
  "objects": [
    {"name": "Wall", "components": [{"type": "MeshRenderer"}]},
    {"name": "Zone", "components": [
      {"type": "BoxCollider", "isTrigger": true},
      {"type": "AutoTransparent", "disable": true, "multiMats": true, "Mode": "Fade", "alpha": 0.5,
       "hurdleRenderer": ["Wall:MeshRenderer"]}]},
    {"name": "Label", "components": [{"type": "CameraLookAt"}]},
    {"name": "Ads", "components": [{"type": "_Ads", "bannerPosition": "Bottom"}, {"type": "TimerAd", "delay": 3}]}
  ]
})";

TEST(PresentationAndAdsSceneFileTest, ALevelDesignerSetsEveryFieldByName) {
  platform::ComponentRegistry registry;
  // Both sets of types are registered before the text is parsed, because the level names engine
  // and game components side by side.
  platform::RegisterEngineComponents(registry);
  game::RegisterGameComponents(registry);
  platform::Log log;
  platform::Host host(log);
  platform::SceneLoad load = platform::LoadSceneText(
      "level.json", kLevel, platform::SceneRules{registry, game::tags::IsKnownTag}, host.NewScene());
  // Faults are reported before the scene is asserted, so a failed load still prints its reasons.
  for (const auto& fault : load.faults) ADD_FAILURE() << fault.ToString();
  ASSERT_TRUE(load.scene);
  host.LoadScene(std::move(load.scene));

  const auto* zone = host.scene().Find("Zone")->GetComponent<game::AutoTransparent>();
  EXPECT_TRUE(zone->disable);
  EXPECT_TRUE(zone->multiMats);
  EXPECT_EQ(zone->Mode, game::AutoTransparent::BlendMode::Fade);
  EXPECT_FLOAT_EQ(zone->alpha, 0.5f);
  // An assertion rather than an expectation, because the next line reads element 0.
  ASSERT_EQ(zone->hurdleRenderer.size(), 1u);
  EXPECT_EQ(zone->hurdleRenderer[0].Get(), host.scene().Find("Wall")->GetComponent<platform::MeshRenderer>());

  const platform::GameObject* ads = host.scene().Find("Ads");
  EXPECT_EQ(ads->GetComponent<game::_Ads>()->bannerPosition, platform::BannerPosition::Bottom);
  EXPECT_FLOAT_EQ(ads->GetComponent<game::TimerAd>()->delay, 3.0f);
  // The level never mentions timer, and no frame is run after loading, so the full 3 seconds must
  // still be there.
  EXPECT_FLOAT_EQ(ads->GetComponent<game::TimerAd>()->timer, 3.0f) << "primed from the scene's delay";
  EXPECT_NE(host.scene().Find("Label")->GetComponent<game::CameraLookAt>(), nullptr);
}

}  // namespace
