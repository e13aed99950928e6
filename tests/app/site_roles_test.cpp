// The frame-by-frame reader of the site's roles against a whole walk of the scene: on the frames it
// walks it finds exactly what the walk finds, and between walks nothing that the walk would not
// (a zone hidden, destroyed or moved is seen at once; only objects made since are missed).
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "app/autoplay/site_roles.h"
#include "autoplay_site.h"
#include "embedded/oil_site.h"

namespace {

using Entry = std::tuple<std::string, const void*, float, float, float, float, float, float>;

void AddZone(std::vector<Entry>& into, const std::string& list, const void* what, const platform::Aabb& b) {
  into.emplace_back(list, what, b.min.x, b.min.y, b.min.z, b.max.x, b.max.y, b.max.z);
}

// Every role, in the order the reader gives them.
std::vector<Entry> Entries(const app::SiteRoles& roles) {
  std::vector<Entry> entries;
  const auto one = [&](const std::string& list, const void* what) { AddZone(entries, list, what, {}); };
  const auto stations = [&](const std::string& list, const auto& zones) {
    for (const auto& zone : zones) AddZone(entries, list, zone.station, zone.zone.bounds);
  };
  one("player", roles.player);
  one("ui", roles.ui);
  stations("oilPumps", roles.oilPumps);
  stations("refinerIntakes", roles.refinerIntakes);
  stations("refinedPickUps", roles.refinedPickUps);
  stations("petrolPumps", roles.petrolPumps);
  for (const app::CashBundle& bundle : roles.cash) AddZone(entries, "cash", bundle.object, bundle.bounds);
  for (const app::BuyZone& zone : roles.buyZones) AddZone(entries, "buy", zone.terms, zone.zone.bounds);
  for (const app::Zone& zone : roles.managerZones) AddZone(entries, "desk", zone.object, zone.bounds);
  for (const app::DrillSite& site : roles.drillSites)
    AddZone(entries, "drill" + std::to_string(site.drillId), site.zone.object, site.zone.bounds);
  for (const app::Zone& zone : roles.trashCans) AddZone(entries, "trash", zone.object, zone.bounds);
  for (const auto* rig : roles.drillingRigs) one("rig", rig);
  for (const auto* assistant : roles.assistants) one("assistant", assistant);
  for (const app::PanelButton& button : roles.panelButtons)
    one("button " + std::string(button.operation), button.button);
  return entries;
}

class SiteRolesTest : public app_testing::AutoplaySite {};

TEST_F(SiteRolesTest, TheFrameByFrameReaderFindsWhatAWholeWalkFinds) {
  ASSERT_TRUE(LoadSite(scenes::kOilSite));
  app::SiteRoleReader reader;
  int walkFrames = 0;
  int framesBehind = 0;
  std::size_t mostBundles = 0;
  // Long enough to buy zones, open the panel, pay and collect many bundles; a whole walk on the
  // reader's walks and on a share of the frames between.
  constexpr int kFrames = 60 * 150;
  for (int frame = 0; frame < kFrames; ++frame) {
    const std::vector<Entry> read = Entries(reader.Read(scene()));
    const bool walks = frame % app::SiteRoleReader::kWalkEvery == 0;
    if (!walks && frame % 4 != 1) {
      host().RunFrame(kDt, player.NextFrame(scene(), kScreen));
      continue;
    }
    const app::SiteRoles roles = app::ReadSiteRoles(scene());
    const std::vector<Entry> walked = Entries(roles);
    mostBundles = std::max(mostBundles, roles.cash.size());
    if (walks) {
      ASSERT_EQ(read, walked) << "at frame " << frame;
      ++walkFrames;
    } else {
      // In the walk's order, missing at most what was made since the last walk.
      std::size_t next = 0;
      for (const Entry& entry : read) {
        while (next < walked.size() && walked[next] != entry) ++next;
        ASSERT_LT(next, walked.size())
            << "at frame " << frame << ": " << std::get<0>(entry) << " is not there";
      }
      framesBehind += read != walked ? 1 : 0;
    }
    host().RunFrame(kDt, player.NextFrame(scene(), kScreen));
  }
  EXPECT_EQ(walkFrames, kFrames / app::SiteRoleReader::kWalkEvery);
  // The run had bundles appear between walks, and piles to read.
  EXPECT_GT(framesBehind, 0);
  EXPECT_GT(mostBundles, 3u);
}

TEST_F(SiteRolesTest, AZoneHiddenOrMovedBetweenWalksIsSeenAtOnce) {
  ASSERT_TRUE(LoadSite(scenes::kOilSite));
  app::SiteRoleReader reader;
  ASSERT_FALSE(reader.Read(scene()).oilPumps.empty());
  platform::GameObject& zone = *reader.Read(scene()).oilPumps.front().zone.object;
  const platform::Aabb before = reader.Read(scene()).oilPumps.front().zone.bounds;

  zone.transform().SetPosition(zone.transform().position() + platform::Vec3(2.0f, 0.0f, 0.0f));
  const app::SiteRoles& moved = reader.Read(scene());
  ASSERT_FALSE(moved.oilPumps.empty());
  EXPECT_FLOAT_EQ(moved.oilPumps.front().zone.bounds.min.x, before.min.x + 2.0f);

  const std::size_t pumps = moved.oilPumps.size();
  zone.SetActive(false);
  EXPECT_EQ(reader.Read(scene()).oilPumps.size(), pumps - 1);
  zone.SetActive(true);
  EXPECT_EQ(reader.Read(scene()).oilPumps.size(), pumps);
  scene().Destroy(zone);
  EXPECT_EQ(reader.Read(scene()).oilPumps.size(), pumps - 1);
}

}  // namespace
