/*
 * Drives animation controllers through the engine fixture's clock and compares poses with
 * hand-worked numbers. A state's motion maps seconds in the state to an offset, which the
 * controller lays over the object's rest pose. The tests register states, start one with Play, let
 * frames pass, then read the transform, the current state name and the log. The last test calls
 * the named motions directly, without an engine.
 */
#include "engine/animation_controller.h"

#include <gtest/gtest.h>

#include "engine/animation_controller_motions.h"
#include "engine/engine.h"
#include "support/engine_fixture.h"

using engine::AnimationController;
using engine::AnimationState;
using engine::GameObject;
using engine::PoseOffset;
using engine::Vec3;
using testing_support::EngineFixture;

namespace {

// Rises one unit per second, for easy reading of where a state has got to.
AnimationState Rise(std::string name, bool loop, float duration = 1.f, std::string next = "") {
  return {.name = std::move(name),
          .motion = [](float t) { return PoseOffset{.position = {0, t, 0}}; },
          .loop = loop,
          .duration = duration,
          .next = std::move(next)};
}

}  // namespace

class AnimationControllerTest : public EngineFixture {
 protected:
  GameObject* car = Make("car");
  AnimationController* anim = car->AddComponent<AnimationController>();
  AnimationControllerTest() {
    // The rest pose is set after the controller has been added, because member initialisers run
    // before this body. The tests rely on offsets counting from here, so y starts at 1 and not at
    // 0.
    car->localPosition = {2, 1, 0};
    car->size = {3, 1.5f};
  }
};

TEST_F(AnimationControllerTest, PlayRunsTheNamedStateFromTheRestPose) {
  anim->AddState(Rise("up", true));
  anim->Play("up");
  EXPECT_EQ(anim->currentState(), "up");
  Seconds(0.5);
  // Rest height 1 plus 0.5 s at one unit per second.
  EXPECT_NEAR(car->localPosition.y, 1.5f, 1e-4f);
  EXPECT_EQ(car->localPosition.x, 2.f);
  anim->Play("up");  // already playing: goes on
  Seconds(0.5);
  // One second in all gives 1 + 1 = 2; had the second Play restarted the state, y would be back at
  // 1.5.
  EXPECT_NEAR(car->localPosition.y, 2.f, 1e-4f);
  const auto events = log.Events("animation");
  // The repeated Play leaves no second event either.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["state"], "up");
}

TEST_F(AnimationControllerTest, UnknownStateIsLoggedAndTheCurrentOneGoesOn) {
  anim->AddState(Rise("up", true));
  anim->Play("up");
  // State names are case-sensitive, so this matches nothing and must leave "up" running.
  anim->Play("Up");
  EXPECT_EQ(anim->currentState(), "up");
  EXPECT_TRUE(log.HasLine("no state named 'Up'"));
  anim->SetBool("nosuch", true);
  EXPECT_TRUE(log.HasLine("no parameter named 'nosuch'"));
  // Setting an unknown parameter does not create it, so it still reads false.
  EXPECT_FALSE(anim->GetBool("nosuch"));
}

TEST_F(AnimationControllerTest, StopGoesOnToIdleOnlyWhenAllowed) {
  for (bool allowed : {false, true}) {
    GameObject* v = Make(allowed ? "allowed" : "held");
    v->size = {3, 1.5f};
    auto* c = v->AddComponent<AnimationController>();
    engine::AddVehicleStates(*c);
    c->SetBool("cangotoidle", allowed);
    c->Play("stop");
    Seconds(0.2);
    EXPECT_EQ(c->currentState(), "stop");
    EXPECT_LT(v->localEulerAngles.z, -1.f);  // the nose dips
    // 0.7 s in all, past the end of the stop.
    Seconds(0.5);
    EXPECT_EQ(c->currentState(), allowed ? "idle" : "stop") << "cangotoidle " << allowed;
    if (!allowed) {
      // Held at the last pose of the stop, which is the rest pose.
      EXPECT_EQ(v->localPosition, (Vec3{0, 0, 0}));
      EXPECT_NEAR(v->localEulerAngles.z, 0.f, 1e-4f);
      c->SetBool("cangotoidle", true);  // too late: the stop has ended, so it goes on now
      // The flag is read again after the state has ended, so one frame is enough to leave a held
      // stop.
      Frames(1);
      EXPECT_EQ(c->currentState(), "idle");
    }
  }
}

TEST_F(AnimationControllerTest, ANonLoopingStateEndsIntoItsNextState) {
  anim->AddState(Rise("jump", false, 0.5f, "land"));
  anim->AddState({.name = "land", .loop = false, .duration = 0.2f});
  anim->Play("jump");
  Seconds(0.25);
  EXPECT_NEAR(car->localPosition.y, 1.25f, 1e-4f);
  // 0.75 s in all: 0.5 s of jump and 0.2 s of land are both over. With no state to follow, land
  // stays current and reports that it has ended.
  Seconds(0.5);
  EXPECT_EQ(anim->currentState(), "land");
  EXPECT_EQ(car->localPosition.y, 1.f);  // land has no motion: the rest pose
  EXPECT_TRUE(anim->stateEnded());
}

TEST_F(AnimationControllerTest, ADisabledControllerLeavesTheObjectAlone) {
  anim->AddState(Rise("up", true));
  anim->SetEnabled(false);
  // Play on a disabled controller picks the state but its time stands still. The second spent
  // disabled does not count: the height after enabling is 1.5, not 2.5.
  anim->Play("up");
  Seconds(1);
  EXPECT_EQ(car->localPosition, (Vec3{2, 1, 0}));
  EXPECT_EQ(anim->currentState(), "up");
  anim->SetEnabled(true);  // as driving off does
  Seconds(0.5);
  EXPECT_NEAR(car->localPosition.y, 1.5f, 1e-4f);
}

TEST_F(AnimationControllerTest, ATweenAcrossTheScreenIsNotPulledBack) {
  // The scene drives the car along x while its body bobs on y.
  anim->AddState({.name = "bob", .motion = [](float t) { return PoseOffset{.position = {0, 0.1f * t, 0}}; }});
  anim->Play("bob");
  // This frame comes before the tween, so the bob has run 61 frames by the check on y, not 60.
  Frames(1);
  engine.tweens().MoveX(car, 8.f, {.duration = 0.5f});
  Seconds(1);
  EXPECT_EQ(car->localPosition.x, 8.f);
  EXPECT_NEAR(car->localPosition.y, 1.f + 0.1f * (61.f / 60.f), 1e-4f);
  // Takes off the animation's own offset and nothing else: y returns to 1 while x keeps the 8 the
  // tween gave it.
  anim->ResetPose();
  EXPECT_EQ(car->localPosition, (Vec3{8, 1, 0}));
}

TEST_F(AnimationControllerTest, TheBodyMovesWhileTheRootIsTweened) {
  GameObject* body = car->CreateChild("body");
  body->size = {3, 1.5f};
  // With a target given, poses go to the body and the root's transform stays free for tweens.
  engine::AddVehicleStates(*anim, body);
  Frames(1);  // scene start: the default state
  EXPECT_EQ(anim->currentState(), "idle");
  anim->Play("startmoving");
  Seconds(0.25);
  EXPECT_GT(body->localEulerAngles.z, 1.f);  // pulls away nose up
  EXPECT_EQ(car->localEulerAngles.z, 0.f);
  body->Destroy();
  Frames(2);  // a target that is gone is skipped
  EXPECT_EQ(car->localPosition, (Vec3{2, 1, 0}));
}

TEST(AnimationMotions, EveryNamedMotionStartsAtRestAndOneShotsEndThere) {
  for (const std::string& name : engine::motions::Names()) {
    auto state = engine::motions::Make(name, name, 2.f, 1.f);
    ASSERT_TRUE(state) << name;
    const PoseOffset start = state->motion(0.f);
    EXPECT_EQ(start.position, (Vec3{0, 0, 0})) << name;
    EXPECT_NEAR(start.rotation.z, 0.f, 1e-5f) << name;
    // Falling is exempt because it ends turned over, as the 90 degree check below shows.
    if (!state->loop && name != "falling") {
      const PoseOffset end = state->motion(state->duration);
      EXPECT_NEAR(end.position.y, 0.f, 1e-5f) << name;
      EXPECT_NEAR(end.rotation.z, 0.f, 1e-4f) << name;
    }
  }
  EXPECT_NEAR(engine::motions::Falling("f", 2.f, -1.f).motion(0.6f).rotation.z, 90.f, 1e-4f);
  EXPECT_FALSE(engine::motions::Make("flying", "f", 1.f, 1.f));
}
