// The observer on the built-in site left to itself: once the oil pumps are full nothing changes
// place, and a can taken off its pump's list behind the game's back is still followed frame by
// frame: stranded after its time on no list, trashed where it last was when it goes.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/autoplay/site_roles.h"
#include "autoplay_site.h"
#include "embedded/oil_site.h"
#include "game/fuel/oil_generator.h"
#include "platform/core/transform.h"

namespace {

class PlayObserverTest : public app_testing::AutoplaySite {
 protected:
  // Frames with no player, each watched.
  void Idle(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5); ++i) {
      host().RunFrame(kDt, {});
      observer->AfterFrame(scene(), 0.0f);
    }
  }
};

TEST_F(PlayObserverTest, ACanOffEveryListIsFollowedWhileNothingElseChanges) {
  ASSERT_TRUE(LoadSite(scenes::kOilSite));
  Idle(40.0);  // the pumps fill up and stop
  const app::SiteRoles& roles = app::ReadSiteRoles(scene());
  ASSERT_FALSE(roles.trashCans.empty());
  const app::Zone trash = roles.trashCans.front();
  game::OilGenerator* pump = nullptr;
  for (const auto& station : roles.oilPumps)
    if (!station.station->normalCans.empty()) pump = station.station;
  ASSERT_NE(pump, nullptr);
  platform::GameObject& can = *pump->normalCans.back();
  pump->normalCans.pop_back();
  can.transform().SetParent(nullptr);

  Idle(app::PlayObserver::kStrandedSeconds + 1.0);
  app::PlayObserver stranded = *observer;
  EXPECT_EQ(stranded.Finish(scene()).losses.cansStranded, 1);

  // Moved into the trash between two quiet frames, and gone the frame after.
  Idle(1.0);
  const platform::Vec2 middle = trash.centre();
  can.transform().SetPosition({middle.x, (trash.bounds.min.y + trash.bounds.max.y) * 0.5f, middle.y});
  Idle(kDt);
  scene().Destroy(can);
  Idle(kDt);
  const app::PlayRecord record = Finish();
  EXPECT_EQ(record.losses.cansTrashed, 1);
  EXPECT_EQ(record.losses.cansStranded, 0) << "a can in the trash is no longer stranded";
}

}  // namespace
