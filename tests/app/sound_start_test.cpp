// The sound device of a window run opens only once the first frame is on the
// screen (SDL's dummy video and sound drivers): a sound the scene asked for
// before then and still plays is heard once the device is there, one stopped
// before then is not.
#include <SDL_mixer.h>

#include <gtest/gtest.h>

#include "app/app_session.h"
#include "app/frame_step.h"
#include "app_test_support.h"
#include "engine/audio_source.h"
#include "engine/audio_system.h"
#include "engine/log.h"

namespace {

engine::AudioSource* AddSound(engine::Scene& scene, const char* name, const char* file, bool loop) {
  auto* source = scene.CreateObject(name)->AddComponent<engine::AudioSource>();
  source->SetClip(scene.engine().System<engine::AudioSystem>().clips().Get(file, file));
  source->SetLoop(loop);
  source->playOnAwake = true;
  return source;
}

engine::SceneTable Jingles() {
  engine::SceneTable scenes;
  scenes.Add("Jingles", [](engine::Scene& scene) {
    AddSound(scene, "Jingle", "siren1_sound.wav", true);
    AddSound(scene, "Click", "click_sound_1.wav", false);
  });
  return scenes;
}

int PlayingChannels() { return Mix_Playing(-1); }

class SoundStart : public ::testing::Test {
 protected:
  SoundStart() : session(Options(), Jingles(), "Jingles", {}) { engine::Log::SetEchoToStderr(false); }
  ~SoundStart() override {
    session.Close(0);
    engine::Log::SetEchoToStderr(true);
  }
  const app::Options& Options() {
    options.width = 320;
    options.height = 240;
    options.dataDir = (dir / "data").string();
    return options;
  }
  engine::AudioSource* Sound(const char* name) {
    engine::GameObject* o = session.engine().currentScene()->Find(name);
    return o ? o->GetComponent<engine::AudioSource>() : nullptr;
  }

  app_testing::TempDir dir;
  app::Options options;
  app::AppSession session;
};

TEST_F(SoundStart, SoundsAskedForBeforeTheDeviceStartOnceItOpens) {
  ASSERT_EQ(session.Open(), 0);
  ASSERT_NE(session.display().window(), nullptr);
  EXPECT_FALSE(session.soundOpen());
  ASSERT_TRUE(app::StepFrame(session, app_testing::kFrame).running);
  // The first frame is shown and both sounds play in the game, still silent.
  EXPECT_FALSE(session.soundOpen());
  ASSERT_NE(Sound("Jingle"), nullptr);
  ASSERT_NE(Sound("Click"), nullptr);
  EXPECT_TRUE(Sound("Jingle")->isPlaying());
  Sound("Click")->Stop();

  ASSERT_TRUE(app::StepFrame(session, app_testing::kFrame).running);
  ASSERT_TRUE(session.soundOpen());
  EXPECT_EQ(PlayingChannels(), 1);  // the jingle, and not the stopped click
  // Sounds from now on reach the device at once, as ever.
  Sound("Click")->Play();
  EXPECT_EQ(PlayingChannels(), 2);
  Sound("Jingle")->Stop();
  EXPECT_EQ(PlayingChannels(), 1);
}

// A run that ends with its first frame (`--for 0`) never opens the device,
// so it never waits for one either.
TEST_F(SoundStart, ARunOfOneFrameOpensNoDevice) {
  options.forSeconds = 0;
  ASSERT_EQ(session.Open(), 0);
  EXPECT_FALSE(app::StepFrame(session, app_testing::kFrame).running);
  EXPECT_FALSE(session.soundOpen());
}

}  // namespace
