// A scripted session on the built-in site, pictured at each moment a player looks at, on a desktop
// screen and on a phone held upright. Each picture is checked from the draw list the renderer drew
// it from (where the camera puts things, where each label and HUD item lands) and, where simple,
// from its pixels: the balance reads, the worker shows when it should, no world label fills the
// screen, nothing a player must read is covered on the first loop, and what the moment is about is
// in view. The pictures stay in the test's folder for looking at.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/core/camera_manager.h"
#include "game/core/ui_manager.h"
#include "game/customers/ai_controller.h"
#include "game/default_site_fixture.h"
#include "game/player/player_controller.h"
#include "pixel_rect_checks.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/scene/scene_query.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_element.h"
#include "platform/ui/ui_graphics.h"
#include "render/scene_view.h"
#include "render_fixture.h"
#include "support/test_folder.h"

namespace render {
namespace {

using platform::Vec2;
using platform::Vec3;
using testing::CountPixels;
using testing::Describe;
using testing::Overlap;
using testing::SharedArea;
using testing::SharedRenderer;

constexpr glm::ivec2 kScreens[] = {{1280, 720}, {720, 1280}};
// A world label may take this share of the screen at most: a counter or a sign, not a wall.
constexpr float kMostScreenPerLabel = 0.02f;
// Texts this close in the world hang from one canvas: a counter is 1.6 m wide, stations stand metres
// apart.
constexpr float kOneCanvas = 0.5f;
// What a moment is about keeps this many pixels clear of the screen's edges.
constexpr float kEdgeMargin = 8.0f;

// A thing the moment is about, by the scene point that must be in view.
struct Subject {
  std::string what;
  Vec3 point;
};

struct Moment {
  std::string name;
  bool workerShown = true;
  // On the first loop every label and the HUD must be readable: none covers another.
  bool firstLoop = false;
  // A panel over the game, which may cover the world and the worker.
  bool modal = false;
  std::vector<Subject> subjects{};
  // Signs that must be read whole on the screen.
  std::vector<std::string> signs{};
};

class SitePictures : public testing_support::DefaultSiteFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LoadDefaultSite());
    folder = platform::testing::FreshTestFolder();
    player = scene().Find("Player");
    ASSERT_NE(player, nullptr);
    controller = player->GetComponent<game::PlayerController>();
  }

  Vec3 At(const std::string& path) {
    const platform::GameObject* object = scene().Find(path);
    if (!object) throw std::runtime_error("the site has no " + path);
    return object->transform().position();
  }

  // One frame of the stick steering the worker at `target` on the ground.
  bool StepTowards(Vec3 target, float reach) {
    const Vec3 here = player->transform().position();
    const Vec2 away(target.x - here.x, target.z - here.z);
    if (glm::length(away) < reach) return true;
    Frames(1, Stick(glm::normalize(away)));
    return false;
  }

  // Walks through the waypoints in turn; fails the test if the worker does not get there.
  void WalkVia(std::initializer_list<Vec3> waypoints, float reach = 0.35f) {
    for (const Vec3& target : waypoints) {
      int frames = 0;
      while (!StepTowards(target, reach)) {
        if (watchFirstLoop && frames % 10 == 0) WatchReadable();
        if (++frames > 60 * 20) {
          ADD_FAILURE() << "the worker did not reach (" << target.x << ", " << target.z << ")";
          return;
        }
      }
    }
    Frames(1);  // let go of the stick
  }

  // On the first loop a player reads as it walks: each covered label is reported once, with where
  // it first was.
  void WatchReadable() {
    for (const glm::ivec2 screen : kScreens) {
      DrawList list;
      FillDrawList(scene(), screen, list);
      for (const std::string& covered : Covered(list)) {
        const Vec3 at = player->transform().position();
        seenCovered.try_emplace(fmt::format("{}x{}: {}", screen.x, screen.y, covered),
                                fmt::format("walking at ({:.1f}, {:.1f})", at.x, at.z));
      }
    }
  }

  // Plays frames with `input` until `done` holds; fails the test after `seconds`.
  template <class Done>
  void Until(Done&& done, double seconds, const std::string& what, const platform::InputFrame& input = {}) {
    for (int frame = 0; !done(); ++frame) {
      if (frame > seconds * 60.0) {
        ADD_FAILURE() << "waited " << seconds << " s for " << what;
        return;
      }
      Frames(1, input);
    }
  }

  void Picture(const Moment& moment) {
    for (const glm::ivec2 screen : kScreens) {
      SCOPED_TRACE(fmt::format("{} at {}x{}", moment.name, screen.x, screen.y));
      DrawList list;
      FillDrawList(scene(), screen, list);
      const Image image = SharedRenderer().Render(list);
      WritePng(image, folder / fmt::format("{}_{}x{}.png", moment.name, screen.x, screen.y));
      Check(moment, list, image);
    }
  }

  std::optional<glm::vec2> OnScreen(const DrawList& list, Vec3 point) const {
    const glm::vec4 clip = list.camera.ViewProjection() * glm::vec4(point, 1.0f);
    if (clip.w <= list.camera.nearPlane) return std::nullopt;
    return ClipToPixel(clip, glm::vec2(list.camera.viewport));
  }

  bool InView(const DrawList& list, Vec3 point) const {
    const std::optional<glm::vec2> pixel = OnScreen(list, point);
    const glm::vec2 viewport(list.camera.viewport);
    return pixel && glm::all(glm::greaterThanEqual(*pixel, glm::vec2(kEdgeMargin))) &&
           glm::all(glm::lessThanEqual(*pixel, viewport - kEdgeMargin));
  }

  // The HUD's rectangles, in drawing order.
  std::vector<PixelRect> HudRects(const DrawList& list) const {
    std::vector<PixelRect> rects;
    for (std::size_t i = list.worldItems; i < list.ui.size(); ++i)
      rects.push_back(
          SharedRenderer().GetRenderer().ItemRect(list.ui[i], glm::vec2(list.camera.viewport), list.uiScale));
    return rects;
  }

  // World labels and gauges by what they say, where they are drawn. Texts that hang from one
  // canvas (a counter's count and its "/" total, which touch and overlap while the count punches)
  // read as one.
  static std::vector<std::pair<std::string, PixelRect>> Labels(const DrawList& list) {
    const Renderer& renderer = SharedRenderer().GetRenderer();
    std::vector<std::pair<std::string, PixelRect>> labels;
    std::vector<glm::vec3> points;
    const std::vector<std::optional<PixelRect>> rects = renderer.LabelRects(list);
    for (std::size_t i = 0; i < list.labels.size(); ++i) {
      const WorldLabel& label = list.labels[i];
      const std::optional<PixelRect>& rect = rects[i];
      if (!rect) continue;
      const auto same = std::find_if(points.begin(), points.end(), [&](glm::vec3 point) {
        return glm::distance(point, label.position) < kOneCanvas;
      });
      if (same == points.end()) {
        labels.emplace_back(label.text, *rect);
        points.push_back(label.position);
        continue;
      }
      auto& [text, joined] = labels[static_cast<std::size_t>(same - points.begin())];
      const glm::vec2 low = glm::min(joined.topLeft, rect->topLeft);
      const glm::vec2 high = glm::max(joined.topLeft + joined.size, rect->topLeft + rect->size);
      text = label.pivotX < 0.5f ? text + label.text : label.text + text;
      joined = PixelRect{low, high - low};
    }
    for (std::size_t i = 0; i < list.worldItems; ++i) {
      labels.emplace_back("a world gauge",
                          renderer.ItemRect(list.ui[i], glm::vec2(list.camera.viewport), list.uiScale));
    }
    return labels;
  }

  // What a player must read and cannot: labels on the screen that the HUD or another label covers.
  std::vector<std::string> Covered(const DrawList& list) const {
    const std::vector<std::pair<std::string, PixelRect>> labels = Labels(list);
    const std::vector<PixelRect> hud = HudRects(list);
    const PixelRect wholeScreen{glm::vec2(0.0f), glm::vec2(list.camera.viewport)};
    std::vector<std::string> covered;
    for (std::size_t i = 0; i < labels.size(); ++i) {
      const auto& [text, rect] = labels[i];
      if (!Overlap(rect, wholeScreen)) continue;
      for (const PixelRect& item : hud) {
        if (Overlap(rect, item)) covered.push_back("the HUD " + Describe(item) + " covers \"" + text + "\"");
      }
      for (std::size_t j = i + 1; j < labels.size(); ++j) {
        if (Overlap(rect, labels[j].second)) {
          covered.push_back("\"" + text + "\" " + Describe(rect) + " and \"" + labels[j].first + "\" " +
                            Describe(labels[j].second) + " overlap");
        }
      }
    }
    return covered;
  }

  void Check(const Moment& moment, const DrawList& list, const Image& image) {
    const glm::vec2 viewport(list.camera.viewport);
    const float screenArea = viewport.x * viewport.y;
    const std::vector<PixelRect> hud = HudRects(list);

    // The balance: its label is drawn whole on the screen, nothing of the HUD lies over it, and
    // its white digits are there.
    const std::string balance = game::UiManager::instance->cashText->text;
    const auto cash = std::find_if(list.ui.begin() + static_cast<std::ptrdiff_t>(list.worldItems),
                                   list.ui.end(), [&](const UiItem& item) {
                                     const auto* text = std::get_if<UiText>(&item);
                                     return text && text->text == balance;
                                   });
    ASSERT_NE(cash, list.ui.end()) << "the balance " << balance << " is not drawn";
    const auto cashIndex = static_cast<std::size_t>(cash - list.ui.begin()) - list.worldItems;
    const PixelRect cashRect = hud[cashIndex];
    EXPECT_TRUE(cashRect.topLeft.x >= 0.0f && cashRect.topLeft.y >= 0.0f &&
                cashRect.topLeft.x + cashRect.size.x <= viewport.x &&
                cashRect.topLeft.y + cashRect.size.y <= viewport.y)
        << "the balance is cut off: " << Describe(cashRect);
    for (std::size_t i = cashIndex + 1; i < hud.size(); ++i)
      EXPECT_FALSE(Overlap(hud[i], cashRect)) << "a HUD item " << Describe(hud[i]) << " covers the balance";
    const int white = CountPixels(image, glm::ivec2(cashRect.topLeft),
                                  glm::ivec2(cashRect.topLeft + cashRect.size), testing::IsWhite);
    EXPECT_GT(white, static_cast<int>(cashRect.size.x * cashRect.size.y * 0.1f))
        << "the digits are not white";

    // The worker: in view with its shirt's colour there, or hidden while the rig works.
    EXPECT_EQ(player->activeInHierarchy(), moment.workerShown);
    if (moment.workerShown) {
      const Vec3 feet = player->transform().position();
      ASSERT_TRUE(InView(list, feet) && InView(list, feet + Vec3(0.0f, 1.8f, 0.0f)))
          << "the worker is out of view";
      const glm::vec2 low = *OnScreen(list, feet + Vec3(0.0f, 1.8f, 0.0f));
      const glm::vec2 high = *OnScreen(list, feet);
      const float half = 0.6f * (high.y - low.y);
      const glm::vec3 shirt(player->GetComponent<platform::MeshRenderer>()->sharedMaterial()->color);
      const int shirtPixels = CountPixels(image, glm::ivec2(low.x - half, low.y),
                                          glm::ivec2(high.x + half, high.y), testing::OfHue(shirt));
      EXPECT_GT(shirtPixels, 20) << "no shirt where the worker stands";
      for (const PixelRect& item : hud) {
        EXPECT_FALSE(!moment.modal && Overlap(item, PixelRect{low - glm::vec2(half * 0.5f, 0.0f),
                                                              glm::vec2(half, high.y - low.y)}))
            << "the HUD " << Describe(item) << " covers the worker";
      }
    }

    // World labels and gauges stay labels: none takes more than its share of the screen (what of
    // it is on the screen).
    const PixelRect wholeScreen{glm::vec2(0.0f), viewport};
    const std::vector<std::pair<std::string, PixelRect>> labels = Labels(list);
    for (const auto& [text, rect] : labels) {
      EXPECT_LE(SharedArea(rect, wholeScreen), kMostScreenPerLabel * screenArea)
          << "\"" << text << "\" covers " << Describe(rect);
    }

    if (moment.firstLoop) {
      for (const std::string& covered : Covered(list)) ADD_FAILURE() << covered;
    }

    // The site as it is, on any screen: the drawing camera keeps the field of view it was given.
    EXPECT_EQ(list.camera.verticalFovDegrees, platform::Camera::Active(scene())->fieldOfView)
        << "a field widened for the screen's shape distorts the site";

    for (const std::string& sign : moment.signs) {
      const auto found =
          std::find_if(labels.begin(), labels.end(), [&](const auto& label) { return label.first == sign; });
      ASSERT_NE(found, labels.end()) << sign << " is not drawn";
      const PixelRect& rect = found->second;
      EXPECT_NEAR(SharedArea(rect, wholeScreen), rect.size.x * rect.size.y, 1.0f)
          << sign << " is cut off: " << Describe(rect);
    }

    // What the moment is about is in view and not under the HUD.
    for (const Subject& subject : moment.subjects) {
      EXPECT_TRUE(InView(list, subject.point)) << subject.what << " is out of view";
      const std::optional<glm::vec2> pixel = OnScreen(list, subject.point);
      for (const PixelRect& item : hud) {
        EXPECT_FALSE(pixel && Overlap(item, PixelRect{*pixel - glm::vec2(1.0f), glm::vec2(2.0f)}))
            << "the HUD " << Describe(item) << " covers " << subject.what;
      }
    }
  }

  // The joystick ring and the drill's HUD as the list holds them.
  static bool Draws(const DrawList& list, const std::string& text) {
    return std::any_of(list.ui.begin(), list.ui.end(), [&](const UiItem& item) {
      const auto* drawn = std::get_if<UiText>(&item);
      return drawn && drawn->text == text;
    });
  }
  static bool DrawsJoystick(const DrawList& list) {
    return std::any_of(list.ui.begin(), list.ui.end(),
                       [](const UiItem& item) { return std::holds_alternative<UiJoystick>(item); });
  }
  static bool DrawsElement(const DrawList& list, const platform::GameObject& object) {
    const auto* element = object.GetComponent<platform::UiElement>();
    const std::optional<platform::Rect> rect = element->ScreenRect(Vec2(list.camera.viewport));
    return rect && std::any_of(list.ui.begin(), list.ui.end(), [&](const UiItem& item) {
             const auto* panel = std::get_if<UiPanel>(&item);
             return panel && glm::distance(panel->layout.offset, rect->min) < 0.5f &&
                    glm::distance(panel->layout.size, rect->size) < 0.5f;
           });
  }

  std::filesystem::path folder;
  bool watchFirstLoop = false;
  std::map<std::string, std::string> seenCovered;
  platform::GameObject* player = nullptr;
  game::PlayerController* controller = nullptr;
};

TEST_F(SitePictures, AScriptedSessionReadsWellAtEveryMoment) {
  const Vec3 wells = At("Site/OilPump1"), refiner = At("Site/Refiner"), station = At("Site/PetrolPump1");
  const Vec3 cashPile = At("Site/CashPile");
  const Vec3 drillSite = At("Site/DrillSiteArea/DrillZone");
  const Vec3 pumpStand = At("Site/Staff/Waypoints/OilPump"), intake = At("Site/Staff/Waypoints/Refiner");
  const Vec3 output = At("Site/Staff/Waypoints/Cans"), forecourt = At("Site/Staff/Waypoints/PetrolPump");
  const Vec3 managerZone = At("Site/ManagerDeskArea/Zone");

  Frames(30);
  Picture({.name = "start",
           .firstLoop = true,
           .subjects = {{"the oil wells", wells},
                        {"the refinery", refiner},
                        {"the fuel station", station},
                        {"the cash", cashPile}},
           .signs = {"OIL WELLS", "REFINERY", "FUEL STATION"}});

  watchFirstLoop = true;
  WalkVia({pumpStand});
  Until([&] { return controller->currentCarrying == controller->carryLimit; }, 15.0, "a full load");
  WalkVia({pumpStand + Vec3(1.5f, 0.0f, 3.0f)});
  Picture({.name = "carrying",
           .firstLoop = true,
           .subjects = {{"the carried cans", player->transform().position() + Vec3(0.0f, 2.0f, 0.0f)}}});

  WalkVia({intake});
  Until([&] { return controller->currentCarrying == 0; }, 10.0, "the cans thrown in");
  Picture({.name = "refiner",
           .firstLoop = true,
           .subjects = {{"the refinery", refiner + Vec3(0.0f, 2.0f, 0.0f)}}});

  WalkVia({Vec3(intake.x, 0.0f, intake.z - 2.5f), Vec3(output.x, 0.0f, intake.z - 2.5f), output});
  Until([&] { return controller->currentCarrying >= 3; }, 15.0, "refined cans picked up");
  Frames(60);
  WalkVia({forecourt});
  const auto filling = [&]() -> const game::AI_Controller* {
    for (const auto* car : platform::FindLiveComponents<game::AI_Controller>(scene())) {
      const float fill = car->fillAmount->fillAmount();
      if (car->isStopped() && fill > 0.2f && fill < 0.8f &&
          glm::distance(car->transform().position(), station) < 8.0f)
        return car;
    }
    return nullptr;
  };
  Until([&] { return filling() != nullptr; }, 40.0, "a car filling at the pump");
  if (const game::AI_Controller* car = filling()) {
    Picture({.name = "filling",
             .firstLoop = true,
             .subjects = {{"the petrol pump", station + Vec3(0.0f, 1.0f, 0.0f)},
                          {"the car's gauge", car->fillAmount->transform().position()},
                          {"the pump's gauge", At("Site/PetrolPump1/Gauge")}}});
  }

  const int before = game::UiManager::instance->cashAmount;
  WalkVia({cashPile});
  Until([&] { return game::UiManager::instance->cashAmount > before; }, 10.0, "cash collected");
  Picture({.name = "cash", .firstLoop = true, .subjects = {{"the cash pile", cashPile}}});
  watchFirstLoop = false;
  for (const auto& [covered, where] : seenCovered) ADD_FAILURE() << where << ", " << covered;

  WalkVia({managerZone});
  Seconds(0.6);
  Picture({.name = "upgrades", .modal = true});
  for (const glm::ivec2 screen : kScreens) {
    for (const auto* button : platform::FindLiveComponents<platform::Button>(scene())) {
      const platform::Rect rect = *button->element()->ScreenRect(Vec2(screen));
      EXPECT_TRUE(rect.min.x >= 0.0f && rect.min.y >= 0.0f && rect.max().x <= screen.x &&
                  rect.max().y <= screen.y)
          << button->gameObject().name << " is cut off at " << screen.x << "x" << screen.y;
    }
  }

  scene().Find("HUD/UpgradePanel/Close")->GetComponent<platform::Button>()->Click();
  Seconds(0.5);
  WalkVia({managerZone + Vec3(-1.0f, 0.0f, 3.5f), Vec3(drillSite.x + 2.5f, 0.0f, managerZone.z + 3.5f),
           Vec3(drillSite.x + 2.5f, 0.0f, drillSite.z - 3.0f)});
  // Onto the pad until the drill sequence takes the worker to the rig and the rig's camera draws.
  const auto drillCameraDraws = [&] {
    return platform::Camera::Active(scene()) != platform::Camera::Main(scene());
  };
  for (int frame = 0; !drillCameraDraws(); ++frame) {
    ASSERT_LT(frame, 60 * 10) << "the drill camera never took the view";
    StepTowards(drillSite, 0.0f);
  }
  platform::InputFrame press;
  press.pointerHeld = true;
  press.pointerPosition = Vec2(640.0f, 360.0f);
  Seconds(1.0, press);
  {
    DrawList list;
    FillDrawList(scene(), kScreens[0], list);
    EXPECT_FALSE(DrawsJoystick(list)) << "a joystick ring under the finger while the worker is hidden";
  }
  Picture({.name = "drilling",
           .workerShown = false,
           .subjects = {{"the drill", At("Site/DrillSiteArea/DrillRig/Bit")},
                        {"the rig", At("Site/DrillSiteArea/DrillRig/Motor")}}});

  Until([&] { return !drillCameraDraws(); }, 30.0, "the view back from the rig", press);
  {
    DrawList list;
    FillDrawList(scene(), kScreens[0], list);
    EXPECT_FALSE(Draws(list, "HOLD TO DRILL")) << "the hint outstays the rig's view";
    EXPECT_FALSE(DrawsElement(list, *game::UiManager::instance->bar))
        << "the depth bar outstays the rig's view";
    EXPECT_FALSE(DrawsJoystick(list)) << "a joystick ring while the worker is hidden";
  }
  Seconds(1.5);
  Picture({.name = "drilled", .subjects = {{"the oil flow", At("Site/DrillSiteArea/OilFlow/Jet")}}});
}

}  // namespace
}  // namespace render
