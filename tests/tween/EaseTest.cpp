// Easing curves at the points the animations lean on.
#include <gtest/gtest.h>

#include "platform/tween/Ease.h"

namespace {

using eng::Ease;

struct EaseCase {
  Ease curve;
  float t;
  float expected;
};

TEST(Ease, ValuesAtKeyPoints) {
  // Worked from the formulas: InOutQuad is 2 * 0.25 * 0.25 = 0.125 at 0.25, and mirrors to 1 -
  // 0.125 = 0.875 at 0.75.
  const EaseCase cases[] = {
      {Ease::Linear, 0.25f, 0.25f},     {Ease::Linear, 0.5f, 0.5f},
      {Ease::InQuad, 0.25f, 0.0625f},   {Ease::InQuad, 0.5f, 0.25f},     {Ease::InQuad, 0.75f, 0.5625f},
      {Ease::OutQuad, 0.25f, 0.4375f},  {Ease::OutQuad, 0.5f, 0.75f},    {Ease::OutQuad, 0.75f, 0.9375f},
      {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InOutQuad, 0.5f, 0.5f},   {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},    {Ease::OutCubic, 0.5f, 0.875f},  {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InOutCubic, 0.75f, 0.9375f}, {Ease::InSine, 0.5f, 0.29289f}, {Ease::OutSine, 0.5f, 0.70711f},
      {Ease::InOutSine, 0.25f, 0.14645f},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(eng::ease(c.curve, c.t), c.expected, 1e-5f) << "curve " << static_cast<int>(c.curve) << " t " << c.t;
}

// Ends exact and a monotonic rise: a sequence may ease its whole timeline with any curve.
TEST(Ease, EveryCurveRunsFromZeroToOneWithoutTurningBack) {
  // Relies on the enum running from 0 without gaps and ending at InOutSine; a curve added after
  // that one would go untested.
  for (int k = 0; k <= static_cast<int>(Ease::InOutSine); ++k) {
    auto curve = static_cast<Ease>(k);
    EXPECT_EQ(eng::ease(curve, 0.0f), 0.0f) << k;
    EXPECT_EQ(eng::ease(curve, 1.0f), 1.0f) << k;
    float last = 0;
    for (int i = 1; i <= 100; ++i) {
      float v = eng::ease(curve, i / 100.0f);
      // Equal neighbours pass, so a curve may be flat but may not dip.
      EXPECT_GE(v, last) << "curve " << k << " at " << i;
      last = v;
    }
  }
}

TEST(Ease, OutsideTheUnitIntervalClamps) {
  // Without the clamp the formulas would overshoot: OutQuad at -0.5 gives -1.25 and InQuad at 1.5
  // gives 2.25.
  EXPECT_EQ(eng::ease(Ease::OutQuad, -0.5f), 0.0f);
  EXPECT_EQ(eng::ease(Ease::InQuad, 1.5f), 1.0f);
}

}  // namespace
