/*
 * Samples the easing curves at both ends, at known points between and, for the Back pair, along
 * the whole range.
 */
#include "engine/easing.h"

#include <gtest/gtest.h>

#include <algorithm>

using engine::Ease;

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
  // Count closes the enum, so a curve added before it is tested too.
  for (int i = 0; i < static_cast<int>(Ease::Count); ++i) {
    const auto e = static_cast<Ease>(i);
    EXPECT_NEAR(engine::Evaluate(e, 0.f), 0.f, 1e-5f) << engine::EaseName(e);
    EXPECT_NEAR(engine::Evaluate(e, 1.f), 1.f, 1e-5f) << engine::EaseName(e);
  }
}

TEST(Easing, KnownMiddleValues) {
  struct Case {
    Ease ease;
    float t, expected;
  };
  // Worked from the formulas: InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125, and OutCubic at 0.5 is
  // 1 - 0.5 * 0.5 * 0.5 = 0.875.
  const Case cases[] = {
      {Ease::Linear, 0.25f, 0.25f},     {Ease::InQuad, 0.5f, 0.25f},    {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InCubic, 0.5f, 0.125f},  {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::OutSine, 0.5f, 0.70710678f}, {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InBack, 0.5f, -0.0876975f}, {Ease::OutBack, 0.5f, 1.0876975f},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(engine::Evaluate(c.ease, c.t), c.expected, 1e-5f) << engine::EaseName(c.ease) << " at " << c.t;
}

TEST(Easing, BackCurvesOvershoot) {
  // Both start at 0, inside the normal range, so only a real overshoot can pass.
  float maxOut = 0, minIn = 0;
  for (int i = 0; i <= 100; ++i) {
    maxOut = std::max(maxOut, engine::Evaluate(Ease::OutBack, i / 100.f));
    minIn = std::min(minIn, engine::Evaluate(Ease::InBack, i / 100.f));
  }
  EXPECT_GT(maxOut, 1.09f);  // about 10 % beyond the end
  EXPECT_LT(minIn, -0.09f);
}
