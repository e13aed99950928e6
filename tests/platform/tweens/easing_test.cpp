#include <gtest/gtest.h>

#include "platform/tweens/easing.h"

namespace {

using platform::Ease;
using platform::EnumFromName;
using platform::Evaluate;
using platform::NameOf;

Ease EaseAt(std::size_t index) {
  return static_cast<Ease>(index);
}

TEST(EasingTest, EveryCurveStartsAtZeroEndsAtOneAndIsFoundByItsName) {
  for (std::size_t i = 0; i < platform::kEaseCount; ++i) {
    const Ease ease = EaseAt(i);
    SCOPED_TRACE(NameOf(ease));
    EXPECT_NEAR(Evaluate(ease, 0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(Evaluate(ease, 1.0f), 1.0f, 1e-6f);
    EXPECT_EQ(EnumFromName<Ease>(NameOf(ease)), ease);
  }
}

TEST(EasingTest, InOutCurvesPassThroughTheMiddle) {
  for (std::size_t i = 0; i < platform::kEaseCount; ++i) {
    const Ease ease = EaseAt(i);
    if (!NameOf(ease).starts_with("InOut")) continue;
    SCOPED_TRACE(NameOf(ease));
    EXPECT_NEAR(Evaluate(ease, 0.5f), 0.5f, 1e-6f);
  }
}

TEST(EasingTest, CurvesHaveTheirKnownValues) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  for (const Case& c : {
           Case{Ease::Linear, 0.3f, 0.3f},
           Case{Ease::OutQuad, 0.5f, 0.75f},
           Case{Ease::InQuad, 0.5f, 0.25f},
           Case{Ease::InOutQuad, 0.25f, 0.125f},
           Case{Ease::InOutQuad, 0.75f, 0.875f},
           Case{Ease::OutCubic, 0.5f, 0.875f},
           Case{Ease::InQuart, 0.5f, 0.0625f},
           Case{Ease::OutQuint, 0.5f, 0.96875f},
           Case{Ease::InSine, 0.5f, 0.29289322f},
           Case{Ease::OutSine, 0.5f, 0.70710678f},
           Case{Ease::InExpo, 0.5f, 0.03125f},
           Case{Ease::OutExpo, 0.5f, 0.96875f},
           Case{Ease::OutCirc, 0.5f, 0.8660254f},
           Case{Ease::InBack, 0.5f, -0.0876975f},  // dips below the start
           Case{Ease::OutBack, 0.5f, 1.0876975f},  // overshoots the end
           Case{Ease::OutBounce, 0.5f, 0.765625f},
           Case{Ease::InBounce, 0.5f, 0.234375f},
           Case{Ease::OutElastic, 0.1f, 1.25f},
       }) {
    SCOPED_TRACE(NameOf(c.ease));
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f);
  }
}

TEST(EasingTest, UnknownNamesAreRefused) {
  EXPECT_EQ(EnumFromName<Ease>("outquad"), std::nullopt);
  EXPECT_EQ(EnumFromName<Ease>(""), std::nullopt);
  EXPECT_EQ(EnumFromName<Ease>("OutQuad"), Ease::OutQuad);
  EXPECT_EQ(platform::kDefaultEase, Ease::OutQuad);
}

}  // namespace
