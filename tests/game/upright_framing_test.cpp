// The built-in site on a phone held upright: wherever the worker stands on a round, the main camera
// keeps the worker and the station the round goes to next on the screen and clear of the HUD, and
// spends little of the tall picture on the meadow beyond the yard's fences. Every round (the
// assistants', which are the worker's too) is read from the scene, so a site that grows is held to
// the same. The buy pads need not all be in view: the view is closer than the whole yard, and the
// marker at the screen's edge points at the next pad the player can afford.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <optional>
#include <string>
#include <vector>

#include "default_site_fixture.h"
#include "game/staff/assistant_controller.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/follow_camera.h"
#include "platform/ui/ui_element.h"

namespace {

using platform::Vec2;
using platform::Vec3;

constexpr Vec2 kUpright{720.0f, 1280.0f};
// Pixels a thing keeps clear of the screen's edges and of the HUD.
constexpr float kClearance = 12.0f;
// The worker's height, head to feet.
constexpr float kWorkerHeight = 1.8f;
// Of the picture's width, what a metre of ground where the worker stands takes at least.
constexpr float kLeastMetreShare = 0.026f;
// Of the picture's height, what the meadow beyond either fence may take at most.
constexpr float kMostMeadow = 1.0f / 6.0f;

struct Stop {
  std::string name;
  Vec3 point;
};

class UprightFraming : public testing_support::DefaultSiteFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LoadDefaultSite());
    Frames(1);
    player = scene().Find("Player");
    ASSERT_NE(player, nullptr);
    camera = platform::Camera::Main(scene());
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(camera->gameObject().GetComponent<platform::FollowCamera>(), nullptr);
  }

  // The worker stands at `point` and the camera is where following it puts it.
  void StandAt(Vec3 point) { DefaultSiteFixture::StandAt(*player, point); }

  // Each assistant's round, stop by stop.
  std::vector<std::vector<Stop>> Rounds() {
    std::vector<std::vector<Stop>> rounds;
    EachObject([&](platform::GameObject& object) {
      if (const auto* assistant = object.GetComponent<game::AssistantController>()) {
        std::vector<Stop>& round = rounds.emplace_back();
        for (const auto& waypoint : assistant->waypoints)
          round.push_back({waypoint->gameObject().name, waypoint->position()});
      }
    });
    return rounds;
  }

  // Every stop of every round.
  std::vector<Stop> Stands() {
    std::vector<Stop> stands;
    for (const std::vector<Stop>& round : Rounds()) stands.insert(stands.end(), round.begin(), round.end());
    return stands;
  }

  // Where the point is on the upright screen, when it is there and clear of the HUD.
  std::optional<Vec2> ClearlyInView(Vec3 point) {
    const std::optional<Vec2> pixel = camera->WorldToScreen(point, kUpright);
    if (!pixel || pixel->x < kClearance || pixel->y < kClearance || pixel->x > kUpright.x - kClearance ||
        pixel->y > kUpright.y - kClearance)
      return std::nullopt;
    for (const char* path : {"HUD/CashPanel", "HUD/MenuButton"}) {
      const platform::GameObject* item = scene().Find(path);
      if (!item || !item->activeInHierarchy()) continue;
      const std::optional<platform::Rect> rect =
          item->GetComponent<platform::UiElement>()->ScreenRect(kUpright);
      if (rect && pixel->x > rect->min.x - kClearance && pixel->x < rect->max().x + kClearance &&
          pixel->y > rect->min.y - kClearance && pixel->y < rect->max().y + kClearance)
        return std::nullopt;
    }
    return pixel;
  }

  platform::GameObject* player = nullptr;
  platform::Camera* camera = nullptr;
};

TEST_F(UprightFraming, OnEveryRoundTheWorkerSeesWhereHeGoesNext) {
  const std::vector<std::vector<Stop>> rounds = Rounds();
  ASSERT_GE(rounds.size(), 2u);

  for (const std::vector<Stop>& round : rounds) {
    for (std::size_t i = 0; i < round.size(); ++i) {
      const Stop& here = round[i];
      const Stop& next = round[(i + 1) % round.size()];
      StandAt(here.point);
      std::vector<std::string> missing;
      if (!ClearlyInView(here.point) || !ClearlyInView(here.point + Vec3(0.0f, kWorkerHeight, 0.0f)))
        missing.push_back("the worker");
      if (!ClearlyInView(next.point)) missing.push_back(next.name + ", where the round goes next");
      EXPECT_TRUE(missing.empty()) << "the worker at " << here.name << " on the way to " << next.name
                                   << ": not clearly in view: "
                                   << fmt::format("{}", fmt::join(missing, ", "));
    }
  }
}

TEST_F(UprightFraming, TheTallPictureIsTheYardNotTheMeadowBeyondIt) {
  const float north = scene().Find("YardWalls/North")->transform().position().z;
  const float south = scene().Find("YardWalls/South")->transform().position().z;
  const std::vector<Stop> stands = Stands();
  ASSERT_FALSE(stands.empty());
  for (const Stop& stand : stands) {
    SCOPED_TRACE("the worker at " + stand.name);
    StandAt(stand.point);
    // The fences where the worker's column of the picture crosses them.
    const std::optional<Vec2> far = camera->WorldToScreen({stand.point.x, 0.0f, north}, kUpright);
    const std::optional<Vec2> near = camera->WorldToScreen({stand.point.x, 0.0f, south}, kUpright);
    ASSERT_TRUE(far.has_value());
    EXPECT_LE(far->y, kUpright.y * kMostMeadow)
        << fmt::format("{:.0f} px of meadow above the north fence", far->y);
    if (near) {
      EXPECT_GE(near->y, kUpright.y * (1.0f - kMostMeadow))
          << fmt::format("{:.0f} px of meadow below the south fence", kUpright.y - near->y);
    }
  }
}

// Held upright, the worker is a clear size on the screen wherever a round takes him, not a speck
// in a picture of the whole yard: a metre of ground across his feet takes enough of the width.
TEST_F(UprightFraming, TheWorkerIsAClearSizeOnEveryRound) {
  const std::vector<Stop> stands = Stands();
  ASSERT_FALSE(stands.empty());
  for (const Stop& stand : stands) {
    StandAt(stand.point);
    const std::optional<Vec2> left = camera->WorldToScreen(stand.point - Vec3(0.5f, 0.0f, 0.0f), kUpright);
    const std::optional<Vec2> right = camera->WorldToScreen(stand.point + Vec3(0.5f, 0.0f, 0.0f), kUpright);
    ASSERT_TRUE(left && right) << stand.name;
    EXPECT_GE(glm::distance(*left, *right), kUpright.x * kLeastMetreShare)
        << fmt::format("at {} a metre is {:.1f} px across", stand.name, glm::distance(*left, *right));
  }
}

// A screen as wide as the camera's reference shape or wider sees the site as the scene set it.
TEST_F(UprightFraming, AWideScreenSeesTheCameraAsPlaced) {
  StandAt(scene().Find("Site/Staff/Waypoints/OilPump")->transform().position());
  for (const Vec2 screen : {Vec2(1280.0f, 720.0f), Vec2(1920.0f, 1080.0f), Vec2(2560.0f, 1080.0f)}) {
    const float aspect = screen.x / screen.y;
    EXPECT_EQ(camera->ViewPosition(aspect), camera->transform().position()) << screen.x << "x" << screen.y;
    EXPECT_EQ(camera->ViewRotation(aspect), camera->transform().rotation()) << screen.x << "x" << screen.y;
  }
}

}  // namespace
