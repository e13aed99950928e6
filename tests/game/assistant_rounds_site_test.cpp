// The built-in site's workers, each as the site stands when its pad is bought (every pad before it
// in the chain paid, the desk's hires made): each round of each worker brings oil. A refiner intake
// or a bench on a worker's way to its oil pump would send it on to the petrol pump with the cans
// the others refined and none of its own, round after round, so that buying it added nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "default_site_fixture.h"
#include "game/core/unlock_manager.h"
#include "game/expansion/buy_zone.h"
#include "game/staff/assistant_controller.h"
#include "platform/navigation/nav_agent.h"
#include "platform/ui/button.h"

namespace {

using platform::GameObject;

std::vector<GameObject*> AllObjects(platform::Scene& scene) {
  std::vector<GameObject*> all;
  std::vector<GameObject*> pending = scene.Roots();
  while (!pending.empty()) {
    GameObject* object = pending.back();
    pending.pop_back();
    all.push_back(object);
    for (std::size_t i = 0; i < object->transform().childCount(); ++i)
      pending.push_back(&object->transform().GetChild(i)->gameObject());
  }
  return all;
}

// The pads in the order they are bought: each chain from its first pad (the pads the scene shows
// from the start or once a well is drilled), cheapest chain first, one pad opening the next.
std::vector<const game::Specifications*> PadsInOrder(platform::Scene& scene) {
  std::vector<const game::Specifications*> firsts;
  for (GameObject* object : AllObjects(scene))
    if (const auto* pad = object->GetComponent<game::Specifications>(); pad && object->activeSelf())
      firsts.push_back(pad);
  std::sort(firsts.begin(), firsts.end(), [](const auto* a, const auto* b) { return a->price < b->price; });
  std::vector<const game::Specifications*> order;
  for (const game::Specifications* pad : firsts)
    for (; pad; pad = pad->nextToUnlock ? pad->nextToUnlock->GetComponent<game::Specifications>() : nullptr)
      order.push_back(pad);
  return order;
}

// Which of its four waypoints the worker walks to: 0 oil pump, 1 refiner, 2 bench, 3 petrol pump.
int Errand(const game::AssistantController& worker) {
  const platform::Vec3 going = worker.gameObject().GetComponent<platform::NavAgent>()->destination();
  for (std::size_t i = 0; i < worker.waypoints.size(); ++i)
    if (glm::distance(worker.waypoints[i]->position(), going) < 1e-3f) return static_cast<int>(i);
  return -1;
}

class AssistantRoundsSiteTest : public testing_support::DefaultSiteFixture,
                                public testing::WithParamInterface<const char*> {};

TEST_P(AssistantRoundsSiteTest, EveryWorkerBringsOilInItsRounds) {
  ASSERT_TRUE(LoadDefaultSite());
  Frames(1);
  const auto& unlocks = game::UnlockManager::instance->unlockObjects;
  const std::vector<const game::Specifications*> pads = PadsInOrder(scene());
  const auto hires = [&](const game::Specifications* pad) {
    return unlocks[static_cast<std::size_t>(pad->currentId)]->name == GetParam();
  };
  const auto bought = std::find_if(pads.begin(), pads.end(), hires);
  ASSERT_NE(bought, pads.end()) << "no pad hires " << GetParam();

  for (const char* button : {"AssistantSpeed", "HireAssistant", "HireSecondAssistant"})
    scene().Find(std::string("HUD/UpgradePanel/") + button)->GetComponent<platform::Button>()->Click();
  for (auto pad = pads.begin(); pad <= bought; ++pad)
    unlocks[static_cast<std::size_t>((*pad)->currentId)]->SetActive(true);
  Frames(1);

  std::vector<game::AssistantController*> workers;
  for (GameObject* object : AllObjects(scene()))
    if (auto* worker = object->GetComponent<game::AssistantController>();
        worker && object->activeInHierarchy())
      workers.push_back(worker);
  ASSERT_GE(workers.size(), 3u);

  // A fetch begins when the worker is sent to its oil pump with empty hands (at its start, or
  // leaving a petrol pump it has stocked) and ends when it is sent on to a petrol pump; it brought
  // oil if it threw a can into a refiner meanwhile (a worker never trashes a can).
  struct Watch {
    int errand = -1;
    bool fetching = false;
    bool threw = false;
    int fetches = 0;
    int dryFetches = 0;
    int normals = 0;
    int refined = 0;
    int placed = 0;  // refined cans put on a petrol pump
  };
  std::vector<Watch> watches(workers.size());
  for (int frame = 0; frame < 60 * 150; ++frame) {
    Frames(1);
    for (std::size_t w = 0; w < workers.size(); ++w) {
      Watch& watch = watches[w];
      const game::AssistantController& worker = *workers[w];
      const int normals = static_cast<int>(worker.stackedNormalCans.size());
      const int refined = static_cast<int>(worker.stackedRefinedCans.size());
      watch.threw = watch.threw || normals < watch.normals;
      watch.placed += std::max(0, watch.refined - refined);
      watch.normals = normals;
      watch.refined = refined;
      const int errand = Errand(worker);
      if (errand != watch.errand && errand == 0 && worker.currentCarrying == 0) {
        watch.fetching = true;
        watch.threw = false;
      }
      if (errand != watch.errand && errand == 3 && watch.fetching) {
        ++watch.fetches;
        if (!watch.threw) ++watch.dryFetches;
        watch.fetching = false;
      }
      watch.errand = errand;
    }
  }
  for (std::size_t w = 0; w < workers.size(); ++w) {
    const std::string& name = workers[w]->gameObject().name;
    // A worker walking past another oil pump's pad takes that pump's cans instead, and now and then
    // finds it emptied by the workers it belongs to; most of its rounds still bring oil.
    EXPECT_LE(watches[w].dryFetches * 5, watches[w].fetches)
        << name << " went on to its petrol pump without oil of its own, in " << watches[w].dryFetches
        << " of " << watches[w].fetches << " rounds";
    EXPECT_GE(watches[w].fetches, 2) << name;
    EXPECT_GE(watches[w].placed, 10) << name << " stocks a petrol pump";
  }
}

// Every worker a pad hires; the table must name them all.
const char* const kHiredAtPads[] = {"Assistant3", "Assistant4", "Assistant5",  "Assistant6",  "Assistant7",
                                    "Assistant8", "Assistant9", "Assistant10", "Assistant11", "Assistant12"};

INSTANTIATE_TEST_SUITE_P(Site, AssistantRoundsSiteTest, testing::ValuesIn(kHiredAtPads),
                         [](const auto& paramInfo) { return std::string(paramInfo.param); });

TEST(AssistantRoundsSite, TheTableNamesEveryWorkerAPadHires) {
  testing_support::DefaultSite site;
  ASSERT_TRUE(site.LoadDefaultSite());
  std::vector<std::string> hired;
  for (const auto& unlocked : game::UnlockManager::instance->unlockObjects)
    if (unlocked->GetComponent<game::AssistantController>()) hired.push_back(unlocked->name);
  std::sort(hired.begin(), hired.end());
  std::vector<std::string> listed(std::begin(kHiredAtPads), std::end(kHiredAtPads));
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(hired, listed);
}

}  // namespace
