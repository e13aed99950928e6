// The pace at which the sound and the effects find things again: a look on the first frame and
// every few frames after, and a walk at a look only when the scene changed since the last walk,
// in this scene or in a new one.
#include "app/refind_pacer.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/host_fixture.h"

namespace {

using app::RefindPacer;

TEST(RefindPacer, LooksOnTheFirstFrameAndEveryFewAfter) {
  for (const int frames : {1, 4, 15}) {
    RefindPacer pacer(frames);
    std::vector<int> looks;
    for (int frame = 0; frame < 3 * frames + 1; ++frame)
      if (pacer.Look()) looks.push_back(frame);
    EXPECT_EQ(looks, (std::vector<int>{0, frames, 2 * frames, 3 * frames})) << frames;
  }
}

class RefindPacerWalks : public testing_support::HostFixture {};

TEST_F(RefindPacerWalks, OnlyWhenTheSceneChangedSinceTheLastWalk) {
  RefindPacer pacer(1);
  EXPECT_TRUE(pacer.Changed(scene())) << "the first look walks";
  EXPECT_FALSE(pacer.Changed(scene())) << "nothing changed";
  platform::GameObject& pad = scene().CreateObject("Pad");
  pad.transform().SetPosition({1.0f, 0.0f, 0.0f});
  EXPECT_TRUE(pacer.Changed(scene())) << "an object came";
  pad.transform().SetPosition({2.0f, 0.0f, 0.0f});
  EXPECT_FALSE(pacer.Changed(scene())) << "a pose is no change of make-up";
  pad.SetActive(false);
  EXPECT_TRUE(pacer.Changed(scene())) << "an object switched off";
  host().LoadScene(host().NewScene());
  EXPECT_TRUE(pacer.Changed(scene())) << "a new scene";
}

}  // namespace
