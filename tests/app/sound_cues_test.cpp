// When the sound hears buy zones that come and go: a zone that goes, or is switched off, is no
// longer heard from the frame it goes; one that opens is heard once the lists are found again,
// at the first refind after it opened; and a paid-off zone's going is heard in its frame.
#include "app/sound/sound_cues.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "game/expansion/buy_zone.h"
#include "platform/ui/ui_graphics.h"
#include "support/host_fixture.h"

namespace {

using app::Cue;
using app::SoundCues;
using platform::GameObject;

constexpr int kFrames = 2 * SoundCues::kRefindFrames + 10;
// The frames in which the first two refinds after the first frame look.
constexpr int kSecondRefind = SoundCues::kRefindFrames;
constexpr int kThirdRefind = 2 * SoundCues::kRefindFrames;

class SoundCuesZones;

struct ZoneStory {
  const char* what;
  std::function<void(SoundCuesZones&, int frame)> change;
  std::vector<std::pair<int, int>> heard;  // frame ranges, first to last, of one zone's steps each
  std::vector<int> done;
};

void PrintTo(const ZoneStory& story, std::ostream* os) {
  *os << story.what;
}

class SoundCuesZones : public testing_support::HostFixture, public testing::WithParamInterface<ZoneStory> {
 public:
  using HostFixture::scene;

  GameObject& Zone(const std::string& name, bool active) {
    GameObject& pad = scene().CreateObject(name);
    pad.SetActive(active);
    auto& zone = pad.AddComponent<game::Specifications>();
    zone.price = 10000;
    zone.priceText = &scene().CreateObject("Price", &pad).AddComponent<platform::Text>();
    return pad;
  }

  // Frame by frame: `change(frame)`, then every zone still there takes a step of money, whether
  // or not it is live, and the game's frame runs before the sound looks.
  void Play(const std::function<void(int)>& change) {
    for (int frame = 0; frame < kFrames; ++frame) {
      change(frame);
      for (const platform::Ref<game::Specifications>& handle : zones)
        if (auto* zone = handle.Get(); zone && zone->price > 0) zone->price -= 10;
      Frames(1);
      std::vector<app::HeardCue> heard;
      cues.Observe(scene(), heard);
      for (const app::HeardCue& cue : heard) {
        if (cue.cue == Cue::BuyStep) ++steps[frame];
        if (cue.cue == Cue::PurchaseDone) done.push_back(frame);
      }
    }
  }

  GameObject& old = Zone("Old", true);
  GameObject& fresh = Zone("New", false);
  std::array<platform::Ref<game::Specifications>, 2> zones{*old.GetComponent<game::Specifications>(),
                                                           *fresh.GetComponent<game::Specifications>()};
  SoundCues cues;
  std::map<int, int> steps;  // buy steps heard, by frame
  std::vector<int> done;     // frames in which a zone was heard paid off
};

std::map<int, int> StepsOf(const std::vector<std::pair<int, int>>& ranges) {
  std::map<int, int> steps;
  for (const auto& [first, last] : ranges)
    for (int frame = first; frame <= last; ++frame) ++steps[frame];
  return steps;
}

TEST_P(SoundCuesZones, EachZoneIsHeardFromItsFirstRefindUntilItGoes) {
  const ZoneStory& story = GetParam();
  Play([&](int frame) { story.change(*this, frame); });
  EXPECT_EQ(steps, StepsOf(story.heard));
  EXPECT_EQ(done, story.done);
}

INSTANTIATE_TEST_SUITE_P(Stories, SoundCuesZones,
                         testing::Values(

                             ZoneStory{
                                 "nothing happens", [](SoundCuesZones&, int) {}, {{1, kFrames - 1}}, {}},
                             ZoneStory{"a zone opens",
                                       [](SoundCuesZones& site, int frame) {
                                         if (frame == 10) site.fresh.SetActive(true);
                                       },
                                       {{1, kFrames - 1}, {kSecondRefind + 1, kFrames - 1}},
                                       {}},
                             ZoneStory{"a zone goes unpaid",
                                       [](SoundCuesZones& site, int frame) {
                                         if (frame == 10) site.scene().Destroy(site.old);
                                       },
                                       {{1, 9}},
                                       {}},
                             ZoneStory{"a zone is paid off and goes",
                                       [](SoundCuesZones& site, int frame) {
                                         if (frame == 10) site.zones[0]->price = 10;
                                         if (frame == 11) site.scene().Destroy(site.old);
                                       },
                                       {{1, 10}},
                                       {11}},
                             ZoneStory{"a zone is paid off and goes as the lists are found again",
                                       [](SoundCuesZones& site, int frame) {
                                         if (frame == kSecondRefind - 1) site.zones[0]->price = 10;
                                         if (frame == kSecondRefind) site.scene().Destroy(site.old);
                                       },
                                       {{1, kSecondRefind - 1}},
                                       {kSecondRefind}},
                             ZoneStory{"a zone is switched off and on again",
                                       [](SoundCuesZones& site, int frame) {
                                         if (frame == 10) site.old.SetActive(false);
                                         if (frame == 20) site.old.SetActive(true);
                                       },
                                       {{1, 9}, {kSecondRefind + 1, kFrames - 1}},
                                       {}},
                             ZoneStory{"a zone goes under a closed parent",
                                       [](SoundCuesZones& site, int frame) {
                                         if (frame != 10) return;
                                         GameObject& shed = site.scene().CreateObject("Shed");
                                         shed.SetActive(false);
                                         site.old.transform().SetParent(&shed.transform());
                                       },
                                       {{1, 9}},
                                       {}},
                             ZoneStory{"one goes as another opens, after the second refind",
                                       [](SoundCuesZones& site, int frame) {
                                         if (frame != kSecondRefind + 5) return;
                                         site.scene().Destroy(site.old);
                                         site.fresh.SetActive(true);
                                       },
                                       {{1, kSecondRefind + 4}, {kThirdRefind + 1, kFrames - 1}},
                                       {}}));

}  // namespace
