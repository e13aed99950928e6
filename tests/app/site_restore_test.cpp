// A site played by the autoplayer to a late state comes back as it was left: the next run, from the
// same settings, has the same objects, open zones, prices, hires, upgrades and drilled site, and the
// same balance, before anyone has touched it.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/autoplay/auto_player.h"
#include "game/core/npc_manager.h"
#include "game/core/ui_manager.h"
#include "game/default_site_fixture.h"
#include "game/expansion/buy_zone.h"
#include "game/progress/site_progress.h"
#include "platform/navigation/nav_agent.h"
#include "platform/ui/ui_graphics.h"

namespace {

using platform::GameObject;

// What the site keeps, read off one run: for every object the site was built with, whether it is
// still there and shown, each zone's price and label, each total a counter shows (the counts
// themselves are play); the balance; the pace and limits bought.
struct SiteState {
  std::map<std::string, std::string> objects;
  int balance = 0;
  std::vector<float> assistantSpeeds;
  int carryLimit = 0;

  bool operator==(const SiteState&) const = default;
};

void PrintTo(const SiteState& state, std::ostream* out) {
  for (const auto& [path, what] : state.objects) *out << "\n  " << path << ": " << what;
  *out << "\n  balance " << state.balance << ", carry limit " << state.carryLimit;
}

class SiteRestoreTest : public testing_support::DefaultSiteFixture {
 protected:
  // Objects made in play (cans, bundles paid, cars' copies) are not the site's own, nor is the
  // worker with what it carries and its counter.
  void NoteBuiltObjects() {
    built.clear();
    std::vector<GameObject*> pending = scene().Roots();
    while (!pending.empty()) {
      GameObject* object = pending.back();
      pending.pop_back();
      if (object == &game::UiManager::instance->pc->gameObject() || object->name == "Ads") continue;
      built.push_back(object->Path());
      for (std::size_t i = 0; i < object->transform().childCount(); ++i)
        pending.push_back(&object->transform().GetChild(i)->gameObject());
    }
  }

  SiteState Read() {
    SiteState state;
    for (const std::string& path : built) {
      const GameObject* object = scene().Find(path);
      // What a hidden part holds, or whether it is still there, shows nowhere.
      const bool shown = object && !object->isMarkedForDestroy() && object->activeInHierarchy();
      std::string what = shown ? "shown" : "not shown";
      if (shown) {
        if (const auto* text = object->GetComponent<platform::Text>(); text && text->text.starts_with('/'))
          what += " total \"" + text->text + "\"";
        if (const auto* terms = object->GetComponent<game::Specifications>())
          what += " price " + std::to_string(terms->price) + " \"" + terms->priceText->text + "\"";
      }
      state.objects[path] = what;
    }
    state.balance = game::UiManager::instance->cashAmount;
    for (const auto& assistant :
         {game::NPC_Manager::instance->assistant, game::NPC_Manager::instance->secondAssistant})
      if (assistant->activeSelf())
        state.assistantSpeeds.push_back(assistant->GetComponent<platform::NavAgent>()->speed);
    state.carryLimit = game::UiManager::instance->pc->carryLimit;
    return state;
  }

  std::vector<std::string> built;
};

TEST_F(SiteRestoreTest, ALateSiteComesBackAsItWasLeftWithItsBalance) {
  ASSERT_TRUE(LoadDefaultSite());
  NoteBuiltObjects();
  app::AutoPlayer player(1);
  // Long enough for the upgrades, both hires, the first zone and both drill sites.
  for (int frame = 0; frame < 240 * 60; ++frame) Frames(1, player.NextFrame(scene(), {1280.0f, 720.0f}));
  // Stopped between two moves, not in the middle of a sequence that hides the worker.
  for (int frame = 0; frame < 60 * 30 && !game::UiManager::instance->pc->gameObject().activeSelf(); ++frame)
    Frames(1);
  Frames(60);
  const game::ProgressCounts kept = game::SiteProgress::instance->Counts();
  ASSERT_GE(kept.zonesOpen, 1);
  ASSERT_EQ(kept.hired, 2);
  ASSERT_EQ(kept.drilled, 2);
  const SiteState left = Read();

  const int steps = settings.GetInt("SiteProgress.Steps");
  ASSERT_GT(steps, 0);
  ASSERT_TRUE(LoadDefaultSite());
  Frames(1 + steps);  // the start, and one purchase made again a frame
  EXPECT_EQ(Read(), left);
  const game::ProgressCounts counts = game::SiteProgress::instance->Counts();
  EXPECT_EQ(counts.zonesOpen, kept.zonesOpen);
  EXPECT_EQ(counts.hired, kept.hired);
  EXPECT_EQ(counts.upgrades, kept.upgrades);
  EXPECT_EQ(counts.drilled, kept.drilled);
}

}  // namespace
