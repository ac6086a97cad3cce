// The progress clock: how long it shows, how it fills and when its ticking
// stops.
#include "game/interaction/generic_timer.h"

#include <gtest/gtest.h>

#include "engine/audio_source.h"
#include "engine/log.h"
#include "engine/ui_canvas.h"
#include "game/core/services.h"
#include "game/core/sfx_vfx_manager.h"
#include "support/engine_fixture.h"

namespace {

using engine::GameObject;

class GenericTimerTest : public testing_support::EngineFixture {
 protected:
  // Builds the least a clock needs: a dial with a fill bar under a canvas, and a sound manager
  // with sources to play the ticking on.
  GenericTimerTest() {
    // Log times are the game clock's, so the sound events tell when they came.
    engine::Log::SetTimeSource([this] { return engine.Now(); });
    GameObject* canvasObject = Make("Canvas");
    canvasObject->AddComponent<engine::Canvas>();
    GameObject* sound = Make("SoundManager");
    sfx = sound->AddComponent<game::SFX_VFXManager>();
    for (int i = 0; i < 3; ++i) sfx->audioSources.push_back(sound->AddComponent<engine::AudioSource>());
    sfx->timerSound = engine::ClipLibrary::Make("timerSound", "timer_sound.wav", 1.f);

    GameObject* root = canvasObject->CreateChild("ProgressClock");
    timer = root->AddComponent<game::GenericTimer>();
    dial = root->CreateChild("Dial");
    fill = dial->CreateChild("Fill")->AddComponent<engine::Image>("timer_fill.svg");
    timer->timerObj = dial;
    timer->timerFillBar = fill;
    // The dial starts hidden, so a visible dial in a test can only mean that the timer was
    // started.
    dial->SetActive(false);
    Frames(1);
  }
  // The time source captures this fixture, so it must be taken out of the log before the fixture
  // is gone.
  ~GenericTimerTest() override { engine::Log::SetTimeSource(nullptr); }

  // Frames until the dial hides; the scaled time of the first hidden frame.
  double RunUntilHidden(double limit) {
    while (dial->activeSelf() && engine.clock().time() < limit) Frames(1);
    // When the dial does not hide in time, the limit ends the loop and the caller's time check
    // fails instead of the test hanging.
    return engine.clock().time();
  }

  game::ScopedServices services;
  game::SFX_VFXManager* sfx = nullptr;
  game::GenericTimer* timer = nullptr;
  GameObject* dial = nullptr;
  engine::Image* fill = nullptr;
};

TEST_F(GenericTimerTest, FourSecondsShowTheClockForFourPointThreeAndTickForFour) {
  ASSERT_EQ(game::GenericTimer::instance.Get(), timer);
  const double start = engine.clock().time();
  game::GenericTimer::Start(4.f);

  EXPECT_TRUE(dial->activeSelf());
  EXPECT_FLOAT_EQ(fill->fillAmount(), 0.f);
  EXPECT_EQ(dial->localScale, (engine::Vec3{0.3f, 0.3f, 1}));
  EXPECT_FLOAT_EQ(timer->timerInterval, 4.f);

  Seconds(0.1);
  EXPECT_NEAR(dial->localScale.x, 1.2f, 1e-4f);  // pops up...
  Seconds(0.1);
  EXPECT_NEAR(dial->localScale.x, 1.f, 1e-4f);   // ...and settles
  // 0.1 + 0.1 + 1.8 makes 2 of the 4 seconds, so half the bar is filled.
  Seconds(1.8);
  EXPECT_NEAR(fill->fillAmount(), 0.5f, 0.01f);  // linear fill

  const double hiddenAt = RunUntilHidden(start + 10);
  // The extra 0.3 s is the dial shrinking away after the fill is complete. Hiding is seen only at
  // a frame's end, hence one frame of tolerance.
  EXPECT_NEAR(hiddenAt - start, 4.3, 1.0 / 60 + 1e-6);
  EXPECT_FLOAT_EQ(fill->fillAmount(), 1.f);
  EXPECT_NEAR(dial->localScale.x, 0.3f, 1e-4f);

  const auto sounds = log.Events("sound");
  // Two events in all: one looping play and one stop. The stop comes at 4.0 s, before the dial
  // shrinks, not at 4.3 s when it hides.
  ASSERT_EQ(sounds.size(), 2u);
  EXPECT_EQ(sounds[0]["action"], "play");
  EXPECT_EQ(sounds[0]["loop"], true);
  EXPECT_NEAR(sounds[0]["t"].get<double>() - start, 0.0, 1e-6);
  EXPECT_EQ(sounds[1]["action"], "stop");
  EXPECT_NEAR(sounds[1]["t"].get<double>() - start, 4.0, 1e-4);
  EXPECT_FALSE(sfx->IsPlaying(sfx->timerSound));
}

TEST_F(GenericTimerTest, PausedGameHoldsTheClock) {
  timer->StartTimer(1.f);
  Seconds(0.5);
  // At time scale 0 the three seconds still pass in frames, but the fill stays at the half it had
  // reached.
  engine.clock().SetTimeScale(0.f);
  Seconds(3);
  EXPECT_TRUE(dial->activeSelf());
  EXPECT_NEAR(fill->fillAmount(), 0.5f, 0.02f);
  engine.clock().SetTimeScale(1.f);
  // Half a second of filling and 0.3 s of closing remain, 0.8 s together, so one second is enough.
  Seconds(1);
  EXPECT_FALSE(dial->activeSelf());
}

TEST_F(GenericTimerTest, ASecondClockInTheSceneRemovesItself) {
  // A Ref is used because the object destroys itself: it then reads as null, where a plain pointer
  // would dangle.
  engine::Ref<GameObject> other = Make("OtherClock");
  other->AddComponent<game::GenericTimer>();
  Frames(1);
  EXPECT_EQ(game::GenericTimer::instance.Get(), timer);
  EXPECT_EQ(other.Get(), nullptr);
}

TEST_F(GenericTimerTest, WithoutADialNothingShowsOrSounds) {
  // The timer must return before it starts the ticking, or a looping sound would play with no
  // clock on screen.
  timer->timerObj = nullptr;
  timer->StartTimer(2.f);
  Seconds(3);
  EXPECT_TRUE(log.Events("sound").empty());
}

}  // namespace
