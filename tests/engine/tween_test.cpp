/*
 * Starts tweens on an object, advances the engine by frames or seconds and checks the values the
 * tweens have written by then. The tests cover delays, easing, loops, rotation modes, pausing,
 * killing and completion callbacks, and the time left over when a tween starts or ends in the
 * middle of a frame. Expected values follow from elapsed time over duration, so the lengths of the
 * ticks are part of each check.
 */
#include "engine/tween.h"

#include <gtest/gtest.h>

#include "support/engine_fixture.h"

using engine::Ease;
using engine::GameObject;
using engine::LoopType;
using engine::RotateMode;
using engine::TweenDef;
using engine::Vec3;
using testing_support::EngineFixture;
using testing_support::kFrame;

class TweenTest : public EngineFixture {
 protected:
  // Created anew for each test. The base fixture is constructed first, which is what allows Make()
  // to be called here.
  GameObject* o = Make("o");
  engine::Tweens& tw() { return engine.tweens(); }
};

TEST_F(TweenTest, MoveReachesItsEndAndDefaultCurveIsOutQuad) {
  o->SetPosition({0, 0, 0});
  tw().Move(o, {10, -4, 0}, {.duration = 1.f});
  Seconds(0.5);
  // 1 - (1 - 0.5)^2 = 0.75 of the way to 10.
  EXPECT_NEAR(o->Position().x, 7.5f, 1e-3f);  // out-quad at one half
  Seconds(0.5);
  EXPECT_EQ(o->Position(), (Vec3{10, -4, 0}));
  EXPECT_EQ(tw().ActiveCount(), 0u);
}

TEST_F(TweenTest, StartValuesAreReadAfterTheDelay) {
  o->localScale = {1, 1, 1};
  tw().Scale(o, {3, 3, 1}, {.duration = 1.f, .delay = 0.5f, .ease = Ease::Linear});
  Seconds(0.25);
  o->localScale = {2, 2, 1};  // changed during the delay: the tween starts from here
  Seconds(0.25 + 0.5);
  // Half a second of the tween has run, halfway from 2 to 3. Had the start been read before the
  // delay, halfway from 1 to 3 would give 2.
  EXPECT_NEAR(o->localScale.x, 2.5f, 1e-3f);
}

TEST_F(TweenTest, CompletionRunsAfterTheEndValueIsSet) {
  // Starts at a value the tween never writes, so a callback that did not run shows up as well.
  float seen = -1;
  tw().LocalMoveX(o, 5.f, {.duration = 0.2f, .onComplete = [&] { seen = o->localPosition.x; }});
  Seconds(0.3);
  EXPECT_EQ(seen, 5.f);
}

TEST_F(TweenTest, KillRunsNoCallbackAndPauseHolds) {
  bool done = false;
  tw().MoveX(o, 5.f, {.duration = 0.5f, .onComplete = [&] { done = true; }});
  Seconds(0.1);
  tw().Pause(o);
  const float x = o->Position().x;
  Seconds(1);
  EXPECT_EQ(o->Position().x, x);
  tw().Play(o);
  Seconds(0.1);
  EXPECT_GT(o->Position().x, x);
  EXPECT_EQ(tw().Kill(o), 1);
  Seconds(1);
  EXPECT_FALSE(done);
  // Killing leaves the object where it was and does not jump to the end value.
  EXPECT_LT(o->Position().x, 5.f);
}

TEST_F(TweenTest, DestroyedTargetEndsSilently) {
  bool done = false;
  tw().MoveX(o, 5.f, {.duration = 0.5f, .onComplete = [&] { done = true; }});
  Frames(2);
  o->Destroy();
  // Still in memory until the frame ends, but no longer a valid target.
  EXPECT_EQ(tw().MoveX(o, 1.f, {.duration = 1.f}), 0u);
  EXPECT_TRUE(log.HasLine("destroyed target"));
  // Runs well past the 0.5 s duration, so a tween still alive would have completed and set the
  // flag.
  Seconds(1);
  EXPECT_FALSE(done);
  EXPECT_EQ(tw().ActiveCount(), 0u);
}

TEST_F(TweenTest, ChainedTweensCarryLeftoverTime) {
  // Bounce: up to 1.2 over 0.25, then back to 1 over 0.25: done at exactly 0.5.
  o->localScale = {1, 1, 1};
  bool finished = false;
  tw().Scale(o, {1.2f, 1.2f, 1}, {.duration = 0.25f, .onComplete = [&] {
    tw().Scale(o, {1, 1, 1}, {.duration = 0.25f, .onComplete = [&] { finished = true; }});
  }});
  engine.Tick(0.3f);  // 0.05 s into the second tween already
  EXPECT_LT(o->localScale.x, 1.2f);
  // 0.05 of 0.25 s is a progress of 0.2, which out-quad turns into 0.36, so the scale is about
  // 1.128. If the leftover time were lost, it would still be 1.2.
  EXPECT_NEAR(o->localScale.x, 1.2f - 0.2f * engine::Evaluate(Ease::OutQuad, 0.2f), 1e-4f);
  engine.Tick(0.2f);
  EXPECT_TRUE(finished);
  EXPECT_EQ(o->localScale.x, 1.f);
}

TEST_F(TweenTest, LoopsStayExactOverLongFrames) {
  struct Case {
    LoopType type;
    int loops;
    float duration, frame;
    int frames;
    float expected;  // value after the frames; start 0, end 1, linear
  };
  // A loop count of -1 runs without end. In the first row one frame of 1/60 s covers 1.667 loops
  // of 0.01 s, and incremental looping adds them up instead of wrapping.
  const Case cases[] = {
      {LoopType::Incremental, -1, 0.01f, kFrame, 1, 1.6666667f},
      {LoopType::Incremental, -1, 0.01f, kFrame, 60, 100.f},
      {LoopType::Restart, -1, 0.3f, 0.25f, 3, 0.5f},   // 0.75 s: third loop at 0.15/0.3
      {LoopType::Restart, 3, 0.3f, 0.5f, 3, 1.f},      // finished after 0.9 s
      {LoopType::Incremental, 3, 0.3f, 0.5f, 3, 3.f},  // three changes added up
      {LoopType::Yoyo, 2, 0.5f, 0.25f, 3, 0.5f},       // going back down
      {LoopType::Yoyo, 2, 0.5f, 0.25f, 8, 0.f},        // ends where it began
  };
  for (const auto& c : cases) {
    float value = 0;
    GameObject* t = Make("t");
    tw().Float(t, [&] { return value; }, [&](float v) { value = v; }, 1.f,
               {.duration = c.duration, .ease = Ease::Linear, .loops = c.loops, .loopType = c.type});
    for (int i = 0; i < c.frames; ++i) engine.Tick(c.frame);
    EXPECT_NEAR(value, c.expected, 2e-3f) << static_cast<int>(c.type) << " loops " << c.loops;
    // An endless tween holds a setter that refers to the local `value`, so it has to be ended
    // before this pass of the loop goes out of scope.
    t->Destroy();
    Frames(1);
  }
}

TEST_F(TweenTest, RotationModes) {
  struct Case {
    float start, end;
    RotateMode mode;
    float expected;  // z after the tween
  };
  // The fast rows fit a change reduced to less than one full turn with its sign kept: 100 to -270
  // is -370, which leaves -10 and ends at 90, while 0 to 720 leaves nothing. Shortest goes from
  // 350 to 10 by adding 20, so it ends at 370 and is not wrapped.
  const Case cases[] = {
      {0, -270, RotateMode::Fast, -270},     {0, 720, RotateMode::Fast, 0},
      {100, -270, RotateMode::Fast, 90},   {0, -270, RotateMode::Shortest, 90},
      {350, 10, RotateMode::Shortest, 370},  {0, 720, RotateMode::Beyond360, 720},
  };
  for (const auto& c : cases) {
    o->localEulerAngles = {0, 0, c.start};
    tw().Rotate(o, {0, 0, c.end}, {.duration = 0.1f, .rotateMode = c.mode});
    Seconds(0.2);
    EXPECT_NEAR(o->localEulerAngles.z, c.expected, 1e-3f) << c.start << " -> " << c.end;
  }
}

TEST_F(TweenTest, FastIncrementalSpinTakesItsChangeFromTheStartAngle) {
  // The tyre spin: towards -270 in fast mode, 0.01 s loops, incremental.
  o->localEulerAngles = {0, 0, 30};
  tw().Rotate(o, {0, 0, -270}, {.duration = 0.01f, .ease = Ease::Linear, .loops = -1,
                                .loopType = LoopType::Incremental, .rotateMode = RotateMode::Fast});
  Frames(6);  // 0.1 s = 10 loops of -300 degrees
  // The change per loop is -270 - 30 = -300. Taking -270 as the change would end at -2670 instead.
  EXPECT_NEAR(o->localEulerAngles.z, 30 - 3000, 0.5f);
}

TEST_F(TweenTest, TimeScaleZeroFreezesTweens) {
  tw().MoveX(o, 5.f, {.duration = 1.f});
  Seconds(0.5);
  const float x = o->Position().x;
  engine.clock().SetTimeScale(0.f);
  Seconds(3);
  EXPECT_EQ(o->Position().x, x);
  engine.clock().SetTimeScale(1.f);
  Seconds(0.5);
  // The three frozen seconds do not count: 0.5 s before and 0.5 s after make up the full duration.
  EXPECT_EQ(o->Position().x, 5.f);
}

TEST_F(TweenTest, TweenStartedInARoutineStepBeginsAtThatStep) {
  struct Starter : engine::Component {
    engine::Routine Run(GameObject* target) {
      co_await engine::Wait(0.1f);
      engine().tweens().LocalMoveX(target, 1.f, {.duration = 1.f, .ease = Ease::Linear});
    }
  };
  auto* s = Make("s")->AddComponent<Starter>();
  s->StartRoutine(s->Run(o));
  engine.Tick(0.5f);  // the tween has run 0.4 s of this frame
  // A tween started at the beginning of the frame would stand at 0.5, and one that waited for the
  // next frame at 0.
  EXPECT_NEAR(o->localPosition.x, 0.4f, 1e-4f);
}
