// Where the built-in site's world labels land on desktop and phone screens, with every pad of every
// chain out and the worker carrying: standing on each pad and at each station, the carry counter
// over its head covers no other label or gauge and stays whole on the screen; no label covers the
// worker, and the price of the pad he stands on reads; a station's sign whose point is on the
// screen reads whole; and no label anywhere is drawn cut off at the screen's edge.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "game/default_site_fixture.h"
#include "game/expansion/buy_zone.h"
#include "game/staff/assistant_controller.h"
#include "pixel_rect_checks.h"
#include "platform/graphics/follow_camera.h"
#include "platform/ui/ui_graphics.h"
#include "render/scene_view.h"
#include "render_fixture.h"

namespace render {
namespace {

using platform::Vec3;
using testing::Describe;
using testing::Overlap;
using testing::SharedRenderer;

constexpr glm::ivec2 kLayoutScreens[] = {{1280, 720}, {720, 1280}, {360, 640}};

bool Inside(const PixelRect& rect, glm::vec2 screen) {
  return rect.topLeft.x >= -0.5f && rect.topLeft.y >= -0.5f &&
         rect.topLeft.x + rect.size.x <= screen.x + 0.5f && rect.topLeft.y + rect.size.y <= screen.y + 0.5f;
}

struct Pose {
  std::string where;
  Vec3 point;
  // The pad the worker stands on, if any.
  const game::Specifications* pad = nullptr;
};

// The worker's body as his capsule holds it: a box from his feet to his head.
constexpr float kWorkerRadius = 0.35f;
constexpr float kWorkerHeight = 1.8f;

class LabelLayout : public testing_support::DefaultSiteFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LoadDefaultSite());
    Frames(1);
    player = scene().Find("Player");
    counter = scene().Find("Player/Counter/CounterPanel");
    ASSERT_TRUE(player && counter);
  }

  // On each pad (its middle and its south edge, where the counter comes lowest on it) and at each
  // stop of every round.
  std::vector<Pose> Poses() {
    std::vector<Pose> poses;
    EachObject([&](platform::GameObject& object) {
      if (const auto* specifications = object.GetComponent<game::Specifications>()) {
        const Vec3 pad = object.transform().position();
        poses.push_back({"on the pad " + object.name, pad, specifications});
        poses.push_back({"at the south edge of the pad " + object.name, pad - Vec3(0.0f, 0.0f, 0.9f)});
      }
      if (const auto* assistant = object.GetComponent<game::AssistantController>()) {
        for (const auto& waypoint : assistant->waypoints)
          poses.push_back({"at " + waypoint->gameObject().name, waypoint->position()});
      }
    });
    return poses;
  }

  // Every pad of every chain out, as it is before it is bought, and the worker carrying.
  void EverythingOutAndCarrying() {
    std::vector<platform::GameObject*> pads;
    EachObject([&](platform::GameObject& object) {
      if (object.GetComponent<game::Specifications>()) pads.push_back(&object);
    });
    for (platform::GameObject* pad : pads)
      for (platform::Transform* at = &pad->transform(); at; at = at->parent())
        at->gameObject().SetActive(true);
    counter->SetActive(true);
    scene().Find("Player/Counter/CounterPanel/Current")->GetComponent<platform::Text>()->text = "10";
    scene().Find("Player/Counter/CounterPanel/Total")->GetComponent<platform::Text>()->text = "/10";
    Frames(1);
  }

  // With the worker at each pose and on each screen, `check` gets the pose, the frame's draw list and
  // where its labels settle.
  template <class Check>
  void AtEveryPoseAndScreen(const std::vector<Pose>& poses, Check check) {
    const Renderer& renderer = SharedRenderer().GetRenderer();
    for (const Pose& pose : poses) {
      StandAt(*player, pose.point);
      for (const glm::ivec2 screen : kLayoutScreens) {
        SCOPED_TRACE(fmt::format("the worker {} at {}x{}", pose.where, screen.x, screen.y));
        DrawList list;
        FillDrawList(scene(), screen, list);
        check(pose, screen, list, renderer.LabelRects(list));
      }
    }
  }

  // Where the worker's body shows on the screen: the box round its projected corners.
  PixelRect WorkerOnScreen(const DrawList& list) const {
    const Vec3 feet = player->transform().position();
    glm::vec2 low(1e9f), high(-1e9f);
    for (int corner = 0; corner < 8; ++corner) {
      const Vec3 point =
          feet + Vec3((corner & 1) ? kWorkerRadius : -kWorkerRadius, (corner & 2) ? kWorkerHeight : 0.0f,
                      (corner & 4) ? kWorkerRadius : -kWorkerRadius);
      const glm::vec2 pixel =
          ClipToPixel(list.camera.ViewProjection() * glm::vec4(point, 1.0f), glm::vec2(list.camera.viewport));
      low = glm::min(low, pixel);
      high = glm::max(high, pixel);
    }
    return PixelRect{low, high - low};
  }

  // Every pad's pose, and one by each station the signs name near the yard's far ends.
  std::vector<Pose> PosesWithSigns() {
    std::vector<Pose> poses = Poses();
    poses.insert(
        poses.end(),
        {{"at the drill site",
          scene().Find("Site/DrillSiteArea/DrillZone")->transform().position() + Vec3(2.5f, 0.0f, -2.0f)},
         {"at the manager's desk", scene().Find("Site/ManagerDeskArea/Zone")->transform().position()}});
    return poses;
  }

  platform::GameObject* player = nullptr;
  platform::GameObject* counter = nullptr;
};

TEST_F(LabelLayout, TheCarryCounterNeverCoversALabel) {
  EverythingOutAndCarrying();
  const Renderer& renderer = SharedRenderer().GetRenderer();
  const std::vector<Pose> poses = Poses();
  ASSERT_GE(poses.size(), 8u);
  int counted = 0;
  AtEveryPoseAndScreen(poses, [&](const Pose&, glm::ivec2 screen, const DrawList& list,
                                  const std::vector<std::optional<PixelRect>>& rects) {
    std::vector<PixelRect> counterRects;
    for (std::size_t i = 0; i < list.labels.size(); ++i)
      if (list.labels[i].keepClear && rects[i]) counterRects.push_back(*rects[i]);
    ASSERT_EQ(counterRects.size(), 2u) << "the count and its total";
    ++counted;
    for (const PixelRect& mine : counterRects) {
      EXPECT_TRUE(Inside(mine, glm::vec2(screen))) << "the counter is cut off at " << Describe(mine);
      for (std::size_t i = 0; i < list.labels.size(); ++i) {
        EXPECT_FALSE(!list.labels[i].keepClear && rects[i] && Overlap(mine, *rects[i]))
            << "the counter " << Describe(mine) << " covers \"" << list.labels[i].text << "\" "
            << Describe(*rects[i]);
      }
      for (std::size_t i = 0; i < list.worldItems; ++i) {
        const PixelRect gauge = renderer.ItemRect(list.ui[i], glm::vec2(screen), list.uiScale);
        EXPECT_FALSE(Overlap(mine, gauge))
            << "the counter " << Describe(mine) << " covers a gauge at " << Describe(gauge);
      }
    }
  });
  EXPECT_EQ(counted, static_cast<int>(poses.size() * std::size(kLayoutScreens)));
}

// The worker shows wherever he stands, a pad's price and what it opens included; on a pad, the
// price he pays off there is drawn whole on the screen.
TEST_F(LabelLayout, NoLabelCoversTheWorkerAndThePadHeStandsOnReads) {
  EverythingOutAndCarrying();
  AtEveryPoseAndScreen(Poses(), [&](const Pose& pose, glm::ivec2 screen, const DrawList& list,
                                    const std::vector<std::optional<PixelRect>>& rects) {
    const PixelRect worker = WorkerOnScreen(list);
    bool priceRead = false;
    for (std::size_t i = 0; i < list.labels.size(); ++i) {
      if (!rects[i]) continue;
      EXPECT_FALSE(Overlap(*rects[i], worker)) << "\"" << list.labels[i].text << "\" " << Describe(*rects[i])
                                               << " covers the worker " << Describe(worker);
      const platform::Text* price = pose.pad ? pose.pad->priceText.Get() : nullptr;
      if (price && list.labels[i].text == price->text &&
          glm::distance(list.labels[i].position, price->transform().position()) < 1.0f)
        priceRead = Inside(*rects[i], glm::vec2(screen));
    }
    EXPECT_TRUE(priceRead || !pose.pad) << "the price of the pad he stands on is not drawn whole";
  });
}

// On every screen, wherever the worker stands: a label is drawn whole or not at all, and a station's
// sign whose point is on the screen is drawn, slid in whole.
TEST_F(LabelLayout, ALabelIsDrawnWholeOrNotAtAll) {
  EverythingOutAndCarrying();
  const std::vector<std::string> signs = {"OIL WELLS", "REFINERY", "FUEL STATION", "TRASH", "MANAGER"};
  int nearlyInView = 0;
  AtEveryPoseAndScreen(PosesWithSigns(), [&](const Pose&, glm::ivec2 screen, const DrawList& list,
                                             const std::vector<std::optional<PixelRect>>& rects) {
    const glm::mat4 viewProjection = list.camera.ViewProjection();
    for (std::size_t i = 0; i < list.labels.size(); ++i) {
      const WorldLabel& label = list.labels[i];
      EXPECT_FALSE(rects[i] && !Inside(*rects[i], glm::vec2(screen)))
          << "\"" << label.text << "\" is cut off at " << Describe(*rects[i]);
      if (std::find(signs.begin(), signs.end(), label.text) == signs.end()) continue;
      const glm::vec4 clip = viewProjection * glm::vec4(label.position, 1.0f);
      if (clip.w <= list.camera.nearPlane) continue;
      const glm::vec2 point = ClipToPixel(clip, glm::vec2(screen));
      const bool pointOnScreen = point.x >= 0.0f && point.x <= static_cast<float>(screen.x) &&
                                 point.y >= 0.0f && point.y <= static_cast<float>(screen.y);
      EXPECT_FALSE(pointOnScreen && !rects[i]) << "\"" << label.text << "\" is on the screen but not drawn";
      nearlyInView += !pointOnScreen && point.x > -200.0f && point.x < static_cast<float>(screen.x) + 200.0f;
    }
  });
  EXPECT_GT(nearlyInView, 0) << "no pose puts a sign's point just off a side, where it would be cut";
}

}  // namespace
}  // namespace render
