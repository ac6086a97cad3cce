/*
 * Runs coroutines and delayed calls on an engine and checks the moment at which they resume.
 * Host's coroutine leaves a mark with the engine's time at its start and after each wait, so a
 * test starts it, ticks the engine and reads the marks back. The engine and its clock come from
 * the shared fixture, and time moves only as a test advances it.
 */
#include "engine/routine.h"

#include <gtest/gtest.h>

#include "support/engine_fixture.h"

using engine::Routine;
using engine::Wait;
using testing_support::EngineFixture;
using testing_support::kFrame;

namespace {

struct Host : engine::Component {
  AC_COMPONENT(Host)
  std::vector<std::pair<std::string, double>> marks;
  void Mark(const std::string& what) { marks.emplace_back(what, engine().Now()); }

  // The list is taken by value because a coroutine keeps its own copy of such a parameter; a
  // reference to the caller's braced list would dangle after the first wait.
  Routine Steps(std::vector<float> waits) {
    Mark("begin");
    for (size_t i = 0; i < waits.size(); ++i) {
      co_await Wait(waits[i]);
      Mark("after " + std::to_string(i));
    }
  }
};

}  // namespace

class RoutineTest : public EngineFixture {
 protected:
  Host* host = Make("host")->AddComponent<Host>();
};

TEST_F(RoutineTest, RunsAtOnceUpToTheFirstWait) {
  host->StartRoutine(host->Steps({1.f}));
  ASSERT_EQ(host->marks.size(), 1u);
  EXPECT_EQ(host->marks[0].first, "begin");
}

TEST_F(RoutineTest, WaitsResumeOnTheFrameThatReachesThem) {
  struct Case {
    float frame;
    std::vector<float> waits;
    std::vector<int> resumeFrames;  // the frame number (1-based) of each resume
  };
  const Case cases[] = {
      {kFrame, {0.5f}, {30}},
      {kFrame, {0.5f, 0.5f}, {30, 60}},
      {kFrame, {0.01f, 0.01f, 0.01f}, {1, 2, 2}},  // leftover time carries on
      {0.25f, {0.1f, 0.1f, 0.1f, 0.1f}, {1, 1, 2, 2}},
      {1.f, {0.3f, 0.3f, 0.3f}, {1, 1, 1}},
  };
  for (const auto& c : cases) {
    host->marks.clear();
    host->StartRoutine(host->Steps(c.waits));
    std::vector<int> frames;
    for (int f = 1; f <= 200 && frames.size() < c.waits.size(); ++f) {
      // "begin" is marked inside StartRoutine, before the first tick, so it is not counted as a
      // resume.
      const size_t before = host->marks.size();
      engine.Tick(c.frame);
      // Two marks in one tick push the same number twice: 0.1 s waits fall due at 0.1, 0.2, 0.3
      // and 0.4, so 0.25 s frames give 1, 1, 2, 2.
      for (size_t i = before; i < host->marks.size(); ++i) frames.push_back(f);
    }
    EXPECT_EQ(frames, c.resumeFrames) << "frame " << c.frame;
  }
}

TEST_F(RoutineTest, ALongFrameResumesEachStepAtItsOwnMoment) {
  const double t0 = engine.clock().time();
  host->StartRoutine(host->Steps({0.1f, 0.2f, 0.3f}));
  engine.Tick(1.f);
  ASSERT_EQ(host->marks.size(), 4u);
  // Now() inside a resume is the due time, not the frame's end at 1.0, and each wait counts on
  // from the one before: 0.1, 0.1 + 0.2, 0.3 + 0.3.
  EXPECT_NEAR(host->marks[1].second - t0, 0.1, 1e-6);
  EXPECT_NEAR(host->marks[2].second - t0, 0.3, 1e-6);
  EXPECT_NEAR(host->marks[3].second - t0, 0.6, 1e-6);
}

TEST_F(RoutineTest, DelayedCallsFireInDueOrderWithinOneFrame) {
  std::vector<int> order;
  host->Invoke(0.3f, [&] { order.push_back(3); });
  host->Invoke(0.1f, [&] { order.push_back(1); });
  host->Invoke(0.2f, [&] { order.push_back(2); });
  Frames(5);
  EXPECT_TRUE(order.empty());
  engine.Tick(0.5f);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(RoutineTest, DelayedCallTimingOnTheFrameClock) {
  int fired = 0, frame = 0;
  host->Invoke(1.f, [&] { fired = frame; });
  // The callback reads frame by reference; counting from 1 leaves 0 to mean "not fired yet".
  for (frame = 1; frame <= 100 && !fired; ++frame) engine.Tick(kFrame);
  EXPECT_EQ(fired, 60);
}

TEST_F(RoutineTest, TimeScaleZeroFreezesRoutinesAndCalls) {
  bool called = false;
  host->StartRoutine(host->Steps({0.5f}));
  host->Invoke(0.5f, [&] { called = true; });
  engine.clock().SetTimeScale(0.f);
  Seconds(10);
  EXPECT_EQ(host->marks.size(), 1u);
  EXPECT_FALSE(called);
  engine.clock().SetTimeScale(1.f);
  // The whole wait is still owed here, as none of the ten frozen seconds counted towards it.
  Seconds(0.5);
  EXPECT_EQ(host->marks.size(), 2u);
  EXPECT_TRUE(called);
}

TEST_F(RoutineTest, DestroyingTheOwnerEndsItsRoutinesAndCalls) {
  bool called = false;
  host->StartRoutine(host->Steps({0.5f, 0.5f}));
  host->Invoke(0.5f, [&] { called = true; });
  auto* marks = &host->marks;
  host->gameObject()->Destroy();
  Seconds(2);
  EXPECT_FALSE(called);
  EXPECT_EQ(engine.scheduler().PendingCount(), 0u);
  (void)marks;
}

TEST_F(RoutineTest, StopAllRoutinesFromInsideARoutineIsSafe) {
  struct SelfStopper : engine::Component {
    int steps = 0;
    Routine Run() {
      ++steps;
      co_await Wait(0.1f);
      ++steps;
      // The running body carries on to its next co_await and is not resumed from there, so steps
      // stays at 2.
      StopAllRoutines();
      co_await Wait(0.1f);
      ++steps;
    }
  };
  auto* s = Make("s")->AddComponent<SelfStopper>();
  s->StartRoutine(s->Run());
  Seconds(1);
  EXPECT_EQ(s->steps, 2);
}

TEST_F(RoutineTest, ZeroOrNegativeWaitIsLoggedAndResumesNextFrame) {
  host->StartRoutine(host->Steps({0.f, -1.f}));
  EXPECT_TRUE(log.HasLine("a wait of 0"));
  Frames(1);
  // The negative wait costs a frame of its own; resumed at once, it would already have left a
  // third mark.
  EXPECT_EQ(host->marks.size(), 2u);
  Frames(1);
  EXPECT_EQ(host->marks.size(), 3u);
}

TEST_F(RoutineTest, WaitUntilChecksEachFrame) {
  bool go = false;
  int after = 0;
  struct Waiter : engine::Component {
    Routine Run(bool* go, int* after) {
      co_await engine::WaitUntil{[go] { return *go; }};
      ++*after;
    }
  };
  auto* w = Make("w")->AddComponent<Waiter>();
  w->StartRoutine(w->Run(&go, &after));
  Frames(3);
  EXPECT_EQ(after, 0);
  go = true;
  Frames(1);
  EXPECT_EQ(after, 1);
}
