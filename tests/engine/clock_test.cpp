/*
 * Feeds frame times to the clock and checks the fixed steps it hands back and the times it keeps.
 */
#include "engine/clock.h"

#include <gtest/gtest.h>

#include "engine/log.h"

TEST(Clock, SixtyFramesOwe50FixedStepsPerSecond) {
  engine::Clock clock;
  int steps = 0;
  for (int i = 0; i < 600; ++i) steps += clock.BeginFrame(1.f / 60.f);
  // Ten seconds at 0.02 s a step; float remainders may shift the last step.
  EXPECT_NEAR(steps, 500, 1);
  EXPECT_NEAR(clock.time(), 10.0, 1e-4);
}

TEST(Clock, TimeScaleScalesEverythingButUnscaledTime) {
  engine::Clock clock;
  clock.SetTimeScale(0.f);
  EXPECT_EQ(clock.BeginFrame(0.5f), 0);
  EXPECT_EQ(clock.deltaTime(), 0.f);
  EXPECT_EQ(clock.unscaledDeltaTime(), 0.5f);
  EXPECT_DOUBLE_EQ(clock.time(), 0.0);
  EXPECT_DOUBLE_EQ(clock.unscaledTime(), 0.5);
  clock.SetTimeScale(2.f);
  // 0.05 s at double speed is 0.1 s, or five steps.
  EXPECT_EQ(clock.BeginFrame(0.05f), 5);
}

TEST(Clock, ALongStallIsCappedAndNotCarriedOver) {
  engine::Clock clock;
  EXPECT_EQ(clock.BeginFrame(5.f), engine::Clock::kMaxStepsPerFrame);
  // Time beyond the cap is dropped, so this frame owes just its own step.
  EXPECT_EQ(clock.BeginFrame(0.02f), 1);
}

TEST(Clock, BadFrameTimesAreIgnored) {
  engine::Log::SetEchoToStderr(false);
  engine::LogCapture log;
  engine::Clock clock;
  EXPECT_EQ(clock.BeginFrame(-1.f), 0);
  EXPECT_EQ(clock.BeginFrame(std::numeric_limits<float>::quiet_NaN()), 0);
  EXPECT_DOUBLE_EQ(clock.time(), 0.0);
  EXPECT_TRUE(log.HasLine("ignoring a frame time"));
  engine::Log::SetEchoToStderr(true);
}
