/*
 * Checks the pulse and wiggle that draw the eye to a tool, by stepping frames and reading the
 * tool's local scale and angle. The hint swings about a rest pose, and StopAndReset must bring
 * that pose back whatever happened meanwhile. The later tests mix the hint with pauses, with
 * tweens on the holder or the tool itself, and with hiding.
 */
#include "engine/hint_animation.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "support/engine_fixture.h"

using engine::GameObject;
using engine::HintAnimation;
using engine::HintKind;
using engine::Vec3;
using testing_support::EngineFixture;

class HintAnimationTest : public EngineFixture {
 protected:
  // A holder with its tool, as the tool rooms build them.
  GameObject* holder = Make("holder");
  GameObject* tool = holder->CreateChild("tool");

  HintAnimation* Hint(HintKind kind) {
    auto* h = tool->AddComponent<HintAnimation>(kind);
    Frames(1);  // started: this first frame already moves it
    return h;
  }
};

TEST_F(HintAnimationTest, PulseAndWiggleSwingAboutTheRestPose) {
  struct Case {
    HintKind kind;
    double at;  // seconds after the start
    float scale, angle;
  };
  // The rest is scale 0.8 and angle 30. The pulse peaks at 12 % more after 0.5 s and is back at
  // rest after 1 s. The wiggle swings 8 degrees each way, to 38 at 0.2 s and 22 at 0.6 s, and is
  // back at 0.8 s.
  const Case cases[] = {
      {HintKind::Pulse, 0.5, 0.8f * 1.12f, 30.f},  {HintKind::Pulse, 1.0, 0.8f, 30.f},
      {HintKind::Pulse, 0.25, 0.8f * 1.06f, 30.f}, {HintKind::Wiggle, 0.2, 0.8f, 38.f},
      {HintKind::Wiggle, 0.6, 0.8f, 22.f},         {HintKind::Wiggle, 0.8, 0.8f, 30.f},
  };
  for (const Case& c : cases) {
    // Set before the hint is added, so that each case swings about the same rest pose.
    tool->localScale = {0.8f, 0.8f, 1};
    tool->localEulerAngles = {0, 0, 30};
    auto* h = tool->AddComponent<HintAnimation>(c.kind);
    // Adding 0.5 rounds to the nearest frame, so 0.2 s is 12 frames even if the product falls just
    // short.
    Frames(static_cast<int>(c.at * 60 + 0.5));
    EXPECT_NEAR(tool->localScale.x, c.scale, 1e-3f) << "at " << c.at;
    EXPECT_NEAR(tool->localScale.y, c.scale, 1e-3f) << "at " << c.at;
    EXPECT_EQ(tool->localScale.z, 1.f);
    EXPECT_NEAR(tool->localEulerAngles.z, c.angle, 1e-2f) << "at " << c.at;
    h->Destroy();
    Frames(1);
  }
}

TEST_F(HintAnimationTest, StopAndResetGoesBackToTheFirstPoseAndStartsOverOnLift) {
  tool->localScale = {0.9f, 0.9f, 1};
  HintAnimation* h = Hint(HintKind::Pulse);
  Seconds(0.4);
  ASSERT_GT(tool->localScale.x, 0.95f);
  h->StopAndReset();  // the touch
  EXPECT_FALSE(h->isOn());
  // Compared exactly: the reset restores the pose and does not leave a nearly finished swing.
  EXPECT_EQ(tool->localScale, (Vec3{0.9f, 0.9f, 1}));
  Seconds(1);
  EXPECT_EQ(tool->localScale, (Vec3{0.9f, 0.9f, 1}));
  h->SetOn(true);  // the lift
  Seconds(0.5);
  // The peak comes 0.5 s after the lift, so the swing began anew and did not resume from the
  // touch.
  EXPECT_NEAR(tool->localScale.x, 0.9f * 1.12f, 1e-3f);
}

TEST_F(HintAnimationTest, SwitchingOffHoldsThePoseAndPauseHoldsTheMotion) {
  HintAnimation* h = Hint(HintKind::Wiggle);
  Seconds(0.1);
  const float angle = tool->localEulerAngles.z;
  ASSERT_GT(angle, 4.f);
  engine.clock().SetTimeScale(0.f);
  Seconds(0.5);
  EXPECT_EQ(tool->localEulerAngles.z, angle);
  engine.clock().SetTimeScale(1.f);
  h->SetOn(false);  // a match switches it off where it stands
  Seconds(0.5);
  EXPECT_EQ(tool->localEulerAngles.z, angle);
}

TEST_F(HintAnimationTest, TheHolderBounceAndTheToolPulseDoNotFight) {
  HintAnimation* h = Hint(HintKind::Pulse);
  engine.tweens().Scale(holder, {1.2f, 1.2f, 1},
                        {.duration = 0.25f, .onComplete = [&] {
                           engine.tweens().Scale(holder, {1, 1, 1}, {.duration = 0.25f});
                         }});
  Seconds(0.5);
  EXPECT_EQ(holder->localScale, (Vec3{1, 1, 1}));
  // The hint had one frame before the tweens began and is just past its peak, hence the wider
  // tolerance.
  EXPECT_NEAR(tool->localScale.x, 1.12f, 2e-3f);
  h->StopAndReset();
  EXPECT_EQ(tool->localScale, (Vec3{1, 1, 1}));
}

TEST_F(HintAnimationTest, AScaleSetOnTheToolWhileItPulsesBecomesTheRest) {
  HintAnimation* h = Hint(HintKind::Pulse);
  Seconds(0.3);
  // A tap makes the tyre grow; the pulse goes on around the new size instead
  // of pulling it back.
  engine.tweens().Scale(tool, {1.2f, 1.2f, 1}, {.duration = 0.2f});
  // Longer than the 0.2 s tween, so the tool's new size is final before the reset.
  Seconds(0.25);
  h->StopAndReset();
  EXPECT_NEAR(tool->localScale.x, 1.2f, 1e-6f);
  EXPECT_NEAR(tool->localScale.y, 1.2f, 1e-6f);
}

TEST_F(HintAnimationTest, HidingTheHolderMidPulseCausesNoDrift) {
  HintAnimation* h = Hint(HintKind::Pulse);
  for (int i = 0; i < 5; ++i) {
    Seconds(0.37);
    holder->SetActive(false);
    Seconds(0.2);
    holder->SetActive(true);
  }
  h->StopAndReset();
  // If showing the holder took the swollen scale as the new rest, each of the five rounds could
  // add to the error.
  EXPECT_EQ(tool->localScale, (Vec3{1, 1, 1}));
}
