// The built-in site drawn offscreen as `oilsite --screenshot` draws it: a full picture, the worker
// in the middle, the cash at the top, and a picture that moves on when the worker walks. Writes
// default_scene.png into the test's folder for looking at.
#include <gtest/gtest.h>

#include <set>

#include "embedded/oil_site.h"
#include "game/core/tags.h"
#include "game/game_components.h"
#include "platform/graphics/animator.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/scene/scene_query.h"
#include "platform/scene_file/scene_file.h"
#include "platform/services/settings.h"
#include "platform/ui/ui_element.h"
#include "platform/ui/ui_graphics.h"
#include "render/scene_view.h"
#include "render_fixture.h"
#include "support/host_fixture.h"
#include "support/test_folder.h"

namespace render {
namespace {

using testing::CountPixels;
using testing::SharedRenderer;

constexpr glm::ivec2 kScreen{1280, 720};

// Loads the built-in site anew for each test and steps it once, so every test starts from the same
// first frame.
class DefaultSceneDrawing : public testing_support::HostFixture {
 protected:
  DefaultSceneDrawing() {
    // Both sets of components have to be registered before the load below, which is handed the
    // registry to build the scene's components from.
    platform::RegisterEngineComponents(registry);
    game::RegisterGameComponents(registry);
    host().UsePersistentSettings(&settings);
    platform::SceneLoad load = platform::LoadSceneText("oil_site.json", scenes::kOilSite,
                                                       {registry, game::tags::IsKnownTag}, host().NewScene());
    // A fault in the scene text fails the test but does not stop the load, so all the faults show
    // up in one run.
    for (const auto& fault : load.faults) ADD_FAILURE() << fault.ToString();
    if (load.scene) host().LoadScene(std::move(load.scene));
    // One step with the screen size set, so that the scene has been updated for this screen before
    // the first picture is taken.
    Frames(1, Screen());
  }

  static platform::InputFrame Screen(std::optional<platform::Vec2> stick = std::nullopt) {
    platform::InputFrame frame;
    frame.screenSize = platform::Vec2(kScreen);
    frame.stick = stick;
    return frame;
  }

  // Refills the shared list and renders from it. The tests read the list afterwards, so it
  // describes the latest picture taken.
  Image Picture() {
    FillDrawList(scene(), kScreen, list);
    return SharedRenderer().Render(list);
  }

  platform::GameObject& Player() {
    platform::GameObject* player = scene().Find("Player");
    if (!player) throw std::runtime_error("the site has no Player");
    return *player;
  }

  // Pixels near the middle of the screen in the shade range of the worker's main colour.
  int WorkerPixels(const Image& image) {
    const glm::vec3 shirt(Player().GetComponent<platform::MeshRenderer>()->sharedMaterial()->color);
    // Comparing directions instead of colours ignores brightness, so lit and shaded parts of the
    // shirt both count.
    const glm::vec3 direction = glm::normalize(shirt);
    const glm::ivec2 centre = kScreen / 2;
    return CountPixels(image, centre - glm::ivec2(120), centre + glm::ivec2(120), [&](glm::u8vec4 p) {
      const glm::vec3 colour = glm::vec3(p) / 255.0f;
      // Near-black pixels are ruled out first, because a vector close to zero has no usable
      // direction. A dot product above 0.995 allows an angle of a little under 6 degrees.
      return glm::length(colour) > 0.1f && glm::dot(glm::normalize(colour), direction) > 0.995f;
    });
  }

  platform::ComponentRegistry registry;
  platform::MemorySettings settings;
  DrawList list;
};

TEST_F(DefaultSceneDrawing, IsAFullPictureWithTheWorkerInTheMiddle) {
  const Image image = Picture();
  WritePng(image, platform::testing::FreshTestFolder() / "default_scene.png");

  std::set<int> colours;
  for (int y = 0; y < kScreen.y; y += 4) {
    for (int x = 0; x < kScreen.x; x += 4) {
      const glm::u8vec4 p = image.Pixel(x, y);
      // Reduces each channel to 8 levels and packs the three into one number from 0 to 511, so
      // slight shading does not count as a new colour. For example (200, 100, 40) becomes 6 * 64 +
      // 3 * 8 + 1 = 409.
      colours.insert((p.r / 32) * 64 + (p.g / 32) * 8 + p.b / 32);
    }
  }
  EXPECT_GT(colours.size(), 12u) << "more than a cleared frame";
  const glm::u8vec4 sky(list.environment.clearColour * 255.0f);
  EXPECT_LT(CountPixels(image, {0, 0}, kScreen, [&](glm::u8vec4 p) { return glm::all(glm::equal(p, sky)); }),
            kScreen.x * kScreen.y / 4)
      << "the site fills the screen";
  // The square searched is 240 by 240 pixels, so 150 is a small share of its 57600 and leaves room
  // for changes of pose.
  EXPECT_GT(WorkerPixels(image), 150) << "the worker's shirt near the middle";
}

TEST_F(DefaultSceneDrawing, TheCashReadsAtTheTop) {
  const Image image = Picture();
  const platform::Text* cash = nullptr;
  for (const platform::Text* text : platform::FindLiveComponents<platform::Text>(scene()))
    if (text->gameObject().name == "CashLabel") cash = text;
  // Has to end the test here, since the lines below dereference the pointer.
  ASSERT_NE(cash, nullptr);
  ASSERT_FALSE(cash->text.empty());
  const platform::Rect rect = *cash->element()->ScreenRect(platform::Vec2(kScreen));
  // Screen y runs downwards, so max().y is the label's bottom edge and must lie above 180 of 720.
  EXPECT_LT(rect.max().y, kScreen.y / 4.0f) << "in the top quarter";
  const auto isLabel = [](glm::u8vec4 p) { return p.r > 230 && p.g > 230 && p.b > 230; };
  const glm::ivec2 from(rect.min), to(rect.max());
  const int inside = CountPixels(image, from, to, isLabel);
  EXPECT_GT(inside, 400) << "the digits' white pixels";
  // Searches the full width from the top of the screen down to the label's upper edge.
  EXPECT_EQ(CountPixels(image, {0, 0}, {kScreen.x, from.y}, isLabel), 0) << "and none above the label";
}

TEST_F(DefaultSceneDrawing, AScriptedWalkMovesThePictureAndTheCameraKeepsTheWorker) {
  const Image before = Picture();
  const platform::Vec3 start = Player().transform().position();
  // Holds the stick to the right and slightly forward for 60 frames.
  Seconds(1.0, Screen(platform::Vec2(1.0f, 0.3f)));
  EXPECT_GT(glm::distance(Player().transform().position(), start), 1.0f) << "the worker walked";
  const Image walking = Picture();
  EXPECT_GT(Player().GetComponent<platform::Animator>()->walkWeight(), 0.5f);
  EXPECT_GT(list.meshes.size(), 0u);

  // One fiftieth of the picture is 18432 pixels, which asks for a change in the surroundings and
  // not just in the worker's pose.
  EXPECT_GT(testing::DifferentPixels(before, walking), kScreen.x * kScreen.y / 50) << "the site slid by";
  // The count looks at the middle of the screen alone, so a worker who has walked more than one
  // unit is found there when the camera has moved along.
  EXPECT_GT(WorkerPixels(walking), 150) << "the camera followed";
}

}  // namespace
}  // namespace render
