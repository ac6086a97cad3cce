// Sources mirrored onto SDL_mixer channels, with SDL's dummy sound driver.
#include "app/mixer_output.h"

#include <gtest/gtest.h>

#include "app/asset_paths.h"
#include "app/resample.h"
#include "engine/audio_source.h"
#include "engine/log.h"

namespace {

TEST(AppResample, PitchChangesLengthAndInterpolates) {
  const std::vector<int16_t> mono = {0, 100, 200, 300, 400, 500, 600, 700};
  const auto up = app::ResampleForPitch(mono, 1, 2.f);
  EXPECT_EQ(up, (std::vector<int16_t>{0, 200, 400, 600}));
  const auto down = app::ResampleForPitch(mono, 1, 0.5f);
  ASSERT_EQ(down.size(), 16u);
  EXPECT_EQ(down[1], 50);  // halfway between the first two
  EXPECT_EQ(down[15], 700);
  // Stereo frames stay paired.
  const std::vector<int16_t> stereo = {1, -1, 3, -3, 5, -5, 7, -7};
  EXPECT_EQ(app::ResampleForPitch(stereo, 2, 2.f), (std::vector<int16_t>{1, -1, 5, -5}));
  EXPECT_EQ(app::ResampleForPitch(stereo, 2, 0.f), stereo);
}

class AppMixer : public ::testing::Test {
 protected:
  AppMixer() {
    engine::Log::SetEchoToStderr(false);
    engine.sceneTable().Add("T", [](engine::Scene&) {});
    engine.LoadSceneNow("T");
    const auto sounds = app::FindAssetsFolder({}) / "sounds";
    audio.clips().SetSoundsFolder(sounds.string());
    opened = mixer.Open(audio, sounds);
  }
  ~AppMixer() override {
    mixer.Close();
    engine::Log::SetEchoToStderr(true);
  }

  engine::AudioSource* Source(const std::string& file) {
    auto* s = engine.currentScene()->CreateObject("S")->AddComponent<engine::AudioSource>();
    s->SetClip(audio.clips().Get(file, file));
    engine.Tick(1.f / 60);
    return s;
  }
  int PlayingChannel() const {
    for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch)
      if (Mix_Playing(ch)) return ch;
    return -1;
  }

  engine::LogCapture log;
  engine::Engine engine;
  engine::AudioSystem& audio = engine.System<engine::AudioSystem>();
  app::MixerOutput mixer;
  bool opened = false;
};

TEST_F(AppMixer, PlayLoopVolumeAndStopReachTheChannel) {
  ASSERT_TRUE(opened) << ::testing::PrintToString(log.lines);
  EXPECT_GE(Mix_AllocateChannels(-1), 32);
  engine::AudioSource* s = Source("siren1_sound.wav");
  s->SetLoop(true);
  s->SetVolume(0.5f);
  s->Play();
  const int ch = PlayingChannel();
  ASSERT_GE(ch, 0);
  EXPECT_EQ(Mix_Volume(ch, -1), MIX_MAX_VOLUME / 2);
  audio.SetMasterVolume(0.5f);
  EXPECT_EQ(Mix_Volume(ch, -1), MIX_MAX_VOLUME / 4);
  s->Stop();
  EXPECT_EQ(Mix_Playing(ch), 0);
}

TEST_F(AppMixer, PitchPlaysAShorterCopyMadeOnce) {
  ASSERT_TRUE(opened);
  engine::AudioSource* s = Source("click_sound_1.wav");
  s->Play();
  const Uint32 plain = Mix_GetChunk(PlayingChannel())->alen;
  s->Stop();
  s->SetPitch(2.f);
  s->Play();
  Mix_Chunk* pitched = Mix_GetChunk(PlayingChannel());
  EXPECT_NEAR(static_cast<double>(pitched->alen), plain / 2.0, 8);
  s->Stop();
  s->Play();
  EXPECT_EQ(Mix_GetChunk(PlayingChannel()), pitched);
}

TEST_F(AppMixer, TwoSourcesTakeTwoChannelsAndABadFileStaysSilent) {
  ASSERT_TRUE(opened);
  engine::AudioSource* a = Source("siren1_sound.wav");
  engine::AudioSource* b = Source("siren1_sound.wav");
  a->SetLoop(true);
  b->SetLoop(true);
  a->Play();
  b->Play();
  EXPECT_EQ(Mix_Playing(-1), 2);
  a->Play();  // again: restarts on its own channel
  EXPECT_EQ(Mix_Playing(-1), 2);
  Mix_HaltChannel(-1);
  engine::AudioSource* bad = engine.currentScene()->CreateObject("B")->AddComponent<engine::AudioSource>();
  bad->SetClip(engine::ClipLibrary::Make("x", "no_such.wav", 1.f));
  engine.Tick(1.f / 60);
  bad->Play();
  bad->Play();
  EXPECT_EQ(Mix_Playing(-1), 0);
  int said = 0;
  for (const auto& l : log.lines) said += l.find("no_such.wav stays silent") != std::string::npos;
  EXPECT_EQ(said, 1);
}

}  // namespace
