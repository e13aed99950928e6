// The animator's parameters and the walk cycle that "Run" drives.
#include "platform/graphics/animator.h"

#include <gtest/gtest.h>

#include "support/host_fixture.h"

namespace {

using platform::Animator;

class AnimatorTest : public testing_support::HostFixture {
 protected:
  Animator& animator = scene().CreateObject("Worker").AddComponent<Animator>();
};

TEST_F(AnimatorTest, ParametersNeverSetReadFalse) {
  EXPECT_FALSE(animator.GetBool("Run"));
  animator.SetBool("Run", true);
  animator.SetBool("Drill", false);
  EXPECT_TRUE(animator.GetBool("Run"));
  EXPECT_FALSE(animator.GetBool("Drill"));
  EXPECT_EQ(animator.parameters().size(), 2u);
}

TEST_F(AnimatorTest, TheWalkShowsWhileRunIsSetAndFadesWhenItIsCleared) {
  animator.strideSeconds = 0.6f;
  animator.blendSeconds = 0.1f;
  Frames(10);
  EXPECT_EQ(animator.walkWeight(), 0.0f);
  EXPECT_EQ(animator.walkPhase(), 0.0f) << "standing still, the stride does not advance";

  animator.SetBool("Run", true);
  Frames(3);
  EXPECT_GT(animator.walkWeight(), 0.0f);
  EXPECT_LT(animator.walkWeight(), 1.0f) << "the walk fades in";
  Frames(10);
  EXPECT_EQ(animator.walkWeight(), 1.0f);
  const float phase = animator.walkPhase();
  Frames(1);
  EXPECT_NEAR(animator.walkPhase(), phase + kDt / 0.6f, 1e-5f);
  EXPECT_GE(animator.walkPhase(), 0.0f);
  EXPECT_LT(animator.walkPhase(), 1.0f);

  animator.SetBool("Run", false);
  Frames(10);
  EXPECT_EQ(animator.walkWeight(), 0.0f);
  const float resting = animator.walkPhase();
  Frames(5);
  EXPECT_EQ(animator.walkPhase(), resting);
}

TEST_F(AnimatorTest, PhaseWrapsWithinOneStride) {
  animator.SetBool("Run", true);
  for (int i = 0; i < 200; ++i) {
    Frames(1);
    ASSERT_GE(animator.walkPhase(), 0.0f);
    ASSERT_LT(animator.walkPhase(), 1.0f);
  }
}

TEST_F(AnimatorTest, ADisabledAnimatorHoldsItsPose) {
  animator.SetBool("Run", true);
  Frames(10);
  animator.SetEnabled(false);
  const float phase = animator.walkPhase();
  const float weight = animator.walkWeight();
  Frames(10);
  EXPECT_EQ(animator.walkPhase(), phase);
  EXPECT_EQ(animator.walkWeight(), weight);
  animator.SetEnabled(true);
  Frames(1);
  EXPECT_NE(animator.walkPhase(), phase);
}

}  // namespace
