// Sources mirrored onto SDL_mixer channels, with SDL's dummy sound driver.
#include "app/mixer_output.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>

#include "app/asset_paths.h"
#include "app/resample.h"
#include "engine/audio_source.h"
#include "engine/log.h"
#include "support/temp_dir.h"

namespace {

// A WAV of 16-bit mono samples at 22050 Hz, as every clip of the game is.
void WriteTone(const std::filesystem::path& path, float hz, float seconds) {
  const int rate = 22050;
  // Truncates to whole frames: half a second gives 11025 frames, so 22050 bytes of samples.
  const auto frames = static_cast<uint32_t>(seconds * rate);
  std::vector<uint8_t> b;
  // Writes the low byte first, as WAV needs whatever the host's byte order: put(1, 2) appends 01
  // 00.
  auto put = [&](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto id = [&](const char* four) { b.insert(b.end(), four, four + 4); };
  id("RIFF");
  // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the format chunk and 8 for
  // the data header make 36, plus two bytes a frame.
  put(36 + frames * 2, 4);
  id("WAVE");
  id("fmt ");
  put(16, 4);
  // Format 1 is plain PCM; the next 1 is the channel count.
  put(1, 2);
  put(1, 2);
  put(rate, 4);
  put(rate * 2, 4);
  put(2, 2);
  put(16, 2);
  id("data");
  put(frames * 2, 4);
  // The phase comes from the frame index, so no error builds up. At 441 Hz a period is exactly 50
  // samples, and a peak of 8000 stays far below the 16-bit limit.
  for (uint32_t i = 0; i < frames; ++i)
    put(static_cast<uint16_t>(static_cast<int16_t>(std::lround(8000 * std::sin(2 * std::numbers::pi * hz * i / rate)))),
        2);
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(b.data(), 1, b.size(), f);
  std::fclose(f);
}

// Pitch is the step through the input: at 2 every second frame is taken, so 8 samples become 4; at
// 0.5 the step is half a sample and they become 16.
TEST(AppResample, PitchChangesLengthAndInterpolates) {
  const std::vector<int16_t> mono = {0, 100, 200, 300, 400, 500, 600, 700};
  const auto up = app::ResampleForPitch(mono, 1, 2.f);
  EXPECT_EQ(up, (std::vector<int16_t>{0, 200, 400, 600}));
  const auto down = app::ResampleForPitch(mono, 1, 0.5f);
  ASSERT_EQ(down.size(), 16u);
  EXPECT_EQ(down[1], 50);  // halfway between the first two
  // Output 15 falls at input position 7.5, past the last sample, so the last value is held instead
  // of blended with something beyond the end.
  EXPECT_EQ(down[15], 700);
  // Stereo frames stay paired.
  const std::vector<int16_t> stereo = {1, -1, 3, -3, 5, -5, 7, -7};
  EXPECT_EQ(app::ResampleForPitch(stereo, 2, 2.f), (std::vector<int16_t>{1, -1, 5, -5}));
  // A pitch of 0 would give no step at all; the input comes back unchanged.
  EXPECT_EQ(app::ResampleForPitch(stereo, 2, 0.f), stereo);
}

// Not a gtest fixture itself, so that the plain and the parameterized fixtures below can both
// inherit it beside their own gtest base.
class MixerRig {
 protected:
  MixerRig() {
    engine::Log::SetEchoToStderr(false);
    engine.sceneTable().Add("T", [](engine::Scene&) {});
    // Looks at buildNext only when the scene is built, so a test can set it after the rig is
    // constructed; left empty, the scene has no objects.
    engine.sceneTable().Add("Next", [this](engine::Scene& s) {
      if (buildNext) buildNext(s);
    });
    engine.LoadSceneNow("T");
    audio.clips().SetSoundsFolder(sounds.string());
    // Only recorded here, since an ASSERT cannot return from a constructor; the tests assert it
    // before they use a channel.
    opened = mixer.Open(audio, sounds);
  }
  ~MixerRig() {
    // The device is closed while the engine and its audio system still exist.
    mixer.Close();
    engine::Log::SetEchoToStderr(true);
  }
  // The clip library and the mixer must look in the same folder, so both are pointed at the new
  // one while the device is closed.
  void Reopen(const std::filesystem::path& folder, app::SoundDeviceFormat format) {
    mixer.Close();
    audio.clips().SetSoundsFolder(folder.string());
    opened = mixer.Open(audio, folder, format);
  }

  // The object belongs to the current scene and goes with it unless a test keeps it. The tick also
  // moves the game's clock on by one frame.
  engine::AudioSource* Source(const std::string& file) {
    auto* s = engine.currentScene()->CreateObject("S")->AddComponent<engine::AudioSource>();
    s->SetClip(audio.clips().Get(file, file));
    engine.Tick(1.f / 60);
    return s;
  }
  // The first channel sounding, other than `except`.
  int PlayingChannel(int except = -1) const {
    // With -1, Mix_AllocateChannels only reports the number of channels and changes nothing.
    for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch)
      if (ch != except && Mix_Playing(ch)) return ch;
    return -1;
  }
  // Leaves for the scene "Next" and runs its first frame.
  void SwitchScene() {
    engine.LoadScene("Next");
    engine.Tick(1.f / 60);
    engine.Tick(1.f / 60);
  }

  engine::LogCapture log;
  engine::Engine engine;
  // Refers to a system inside the engine, so it must be declared after it; the mixer comes later
  // still and is destroyed before both.
  engine::AudioSystem& audio = engine.System<engine::AudioSystem>();
  const std::filesystem::path sounds = app::FindAssetsFolder({}) / "sounds";
  app::MixerOutput mixer;
  bool opened = false;
  std::function<void(engine::Scene&)> buildNext;
};

class AppMixer : public MixerRig, public ::testing::Test {};

TEST_F(AppMixer, PlayLoopVolumeAndStopReachTheChannel) {
  ASSERT_TRUE(opened) << ::testing::PrintToString(log.lines);
  EXPECT_GE(Mix_AllocateChannels(-1), 32);
  engine::AudioSource* s = Source("siren1_sound.wav");
  s->SetLoop(true);
  s->SetVolume(0.5f);
  s->Play();
  const int ch = PlayingChannel();
  ASSERT_GE(ch, 0);
  // A volume of -1 only reads the channel. The maximum is 128, so source volume 0.5 gives 64, and
  // a master volume of 0.5 on top gives 32, without playing again.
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
  // The length is in bytes; a few may be lost or gained by rounding to whole frames.
  EXPECT_NEAR(static_cast<double>(pitched->alen), plain / 2.0, 8);
  s->Stop();
  s->Play();
  // The same chunk pointer shows that the second play reused the pitched copy.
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
  // Silences both loops, so that the count further down concerns the bad clip alone.
  Mix_HaltChannel(-1);
  engine::AudioSource* bad = engine.currentScene()->CreateObject("B")->AddComponent<engine::AudioSource>();
  bad->SetClip(engine::ClipLibrary::Make("x", "no_such.wav", 1.f));
  engine.Tick(1.f / 60);
  // Played twice on purpose: the log must mention the missing file once, not at each attempt.
  bad->Play();
  bad->Play();
  EXPECT_EQ(Mix_Playing(-1), 0);
  int said = 0;
  for (const auto& l : log.lines) said += l.find("no_such.wav stays silent") != std::string::npos;
  EXPECT_EQ(said, 1);
}

// What was sounding, or loaded, before a scene change, and whether its clip
// is still loaded after it.
enum class Before { Stopped, LoopLeftBehind, TailStillSounding, LoopKeptAcross, MusicLeftBehind, StartsInNext };
struct SwitchCase {
  const char* name;
  Before before;
  // Whether the mixer still holds the clip right after the switch, before anything plays it again.
  bool kept;
};

class AppMixerSwitch : public MixerRig, public ::testing::TestWithParam<SwitchCase> {};

TEST_P(AppMixerSwitch, AClipNotSoundingIsLetGoAndLoadedAgainWhenNextPlayed) {
  ASSERT_TRUE(opened);
  const SwitchCase& c = GetParam();
  // Two seconds long: the game's clock runs past its end long before the
  // mixer, which plays in real time, has played it.
  const std::string file = "oxygenmask_sound.wav";
  if (c.before == Before::MusicLeftBehind) audio.clips().KeepLoaded(file);
  if (c.before == Before::StartsInNext)
    buildNext = [&](engine::Scene& s) {
      // Runs during SwitchScene. The old source was stopped before, so only this new one can keep
      // the clip loaded.
      auto* src = s.CreateObject("Awake")->AddComponent<engine::AudioSource>();
      src->SetClip(audio.clips().Get(file, file));
      src->SetLoop(true);
      src->playOnAwake = true;
    };
  engine::AudioSource* s = Source(file);
  // The tail case needs a one-shot, because a loop would never finish by the game's clock.
  s->SetLoop(c.before != Before::Stopped && c.before != Before::TailStillSounding);
  s->Play();
  const size_t bytes = mixer.held().clipBytes;
  EXPECT_EQ(bytes, 2u * 22050 * 2);  // as the file holds it: 16-bit mono at 22050 Hz
  if (c.before == Before::Stopped || c.before == Before::StartsInNext) s->Stop();
  if (c.before == Before::LoopKeptAcross) engine.DontDestroyOnLoad(s->gameObject());
  if (c.before == Before::TailStillSounding) {
    // At most 130 ticks of 1/60 s are about 2.17 s of game time, enough to end a two-second clip,
    // yet they run in a fraction of that in real time.
    for (int i = 0; i < 130 && s->isPlaying(); ++i) engine.Tick(1.f / 60);
    ASSERT_FALSE(s->isPlaying());
    ASSERT_EQ(Mix_Playing(-1), 1) << "the mixer has played two seconds already";
  }
  SwitchScene();
  EXPECT_EQ(mixer.holds(file), c.kept);
  EXPECT_EQ(mixer.held().clips, c.kept ? 1u : 0u);
  const bool sounding = c.before == Before::TailStillSounding || c.before == Before::LoopKeptAcross ||
                        c.before == Before::StartsInNext;
  // A loop left behind falls silent with its scene though nobody called Stop; kept music is loaded
  // but not sounding.
  EXPECT_EQ(Mix_Playing(-1), sounding ? 1 : 0);
  // Played in the new scene, it sounds whole, loaded again if it went.
  Mix_HaltChannel(-1);
  engine::AudioSource* again = Source(file);
  again->Play();
  const int ch = PlayingChannel();
  ASSERT_GE(ch, 0);
  // The same size as at the first play, so a clip that was let go came back whole.
  EXPECT_EQ(size_t{Mix_GetChunk(ch)->alen}, bytes);
  EXPECT_TRUE(mixer.holds(file));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AppMixerSwitch,
    ::testing::Values(SwitchCase{"StoppedBeforeTheChange", Before::Stopped, false},
                      SwitchCase{"LoopStoppedByLeavingItsScene", Before::LoopLeftBehind, false},
                      SwitchCase{"OneShotWhoseTailStillSounds", Before::TailStillSounding, true},
                      SwitchCase{"LoopOnAnObjectKeptAcrossScenes", Before::LoopKeptAcross, true},
                      SwitchCase{"MusicKeptLoadedThoughStopped", Before::MusicLeftBehind, true},
                      SwitchCase{"StartsAtOnceInTheNewScene", Before::StartsInNext, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppMixer, PitchedCopiesStayUnderTheirByteCapWithoutCuttingOneThatSounds) {
  ASSERT_TRUE(opened);
  // Two seconds: about 176 KB a copy at pitch 0.5, six of them over the cap.
  const std::string file = "oxygenmask_sound.wav";
  engine::AudioSource* held = Source(file);
  held->SetLoop(true);
  // Half pitch doubles the clip's 88200 bytes to 176400. This copy loops throughout, so making
  // room must pass over it.
  held->SetPitch(0.5f);
  held->Play();
  const int heldChannel = PlayingChannel();
  Mix_Chunk* heldChunk = Mix_GetChunk(heldChannel);
  engine::AudioSource* s = Source(file);
  Mix_Chunk* last = nullptr;
  for (int i = 1; i <= 12; ++i) {
    // Twelve different pitches, 0.51 to 0.62, each need their own copy. Together they far exceed
    // the cap, so earlier ones have to go; stopping each after its check leaves it free to be
    // dropped.
    s->SetPitch(0.5f + 0.01f * i);
    s->Play();
    ASSERT_GE(PlayingChannel(heldChannel), 0);
    last = Mix_GetChunk(PlayingChannel(heldChannel));
    EXPECT_LE(mixer.held().pitchedBytes, app::MixerOutput::kMaxPitchedBytes) << "pitch " << s->pitch();
    s->Stop();
  }
  // Still well filled, so room is made by dropping some copies, not by emptying the whole store.
  EXPECT_GT(mixer.held().pitchedBytes, app::MixerOutput::kMaxPitchedBytes * 3 / 4);
  EXPECT_TRUE(Mix_Playing(heldChannel));
  EXPECT_EQ(Mix_GetChunk(heldChannel), heldChunk);
  // The copy made last is still there, made once.
  s->Play();
  ASSERT_GE(PlayingChannel(heldChannel), 0);
  EXPECT_EQ(Mix_GetChunk(PlayingChannel(heldChannel)), last);
  s->Stop();

  // A copy larger than the whole cap is never made: the clip plays at its own pitch.
  engine::AudioSource* music = Source("music_loop.wav");
  // Pitch 0.3 would make the copy more than three times as long as the clip.
  music->SetPitch(0.3f);
  music->Play();
  EXPECT_TRUE(log.HasLine("music_loop.wav plays at its own pitch"));
  EXPECT_LE(mixer.held().pitchedBytes, app::MixerOutput::kMaxPitchedBytes);
  ASSERT_GE(PlayingChannel(heldChannel), 0);
  // Length in seconds times 22050 frames, two bytes each, is the size without any pitch change.
  EXPECT_EQ(static_cast<long>(Mix_GetChunk(PlayingChannel(heldChannel))->alen),
            std::lround(music->clip()->length * 22050) * 2);
}

// However the device is opened, a clip keeps its length and its pitch: a
// 441 Hz tone of half a second, counted by its rising zero crossings.
TEST_F(AppMixer, ClipsKeepTheirPitchAndLengthAtEveryDeviceRate) {
  testing_support::TempDir dir;
  WriteTone(dir / "tone.wav", 441.f, 0.5f);
  const app::SoundDeviceFormat formats[] = {{22050, 1}, {44100, 2}, {48000, 2}, {48000, 1}};
  for (const app::SoundDeviceFormat& f : formats) {
    SCOPED_TRACE(std::to_string(f.frequency) + " Hz, " + std::to_string(f.channels) + " channel(s)");
    Reopen(dir.path(), f);
    ASSERT_TRUE(opened);
    int freq = 0, channels = 0;
    Uint16 format = 0;
    // Asks what the device really opened with, because the frame count and the rate below are
    // worked out from these values.
    Mix_QuerySpec(&freq, &format, &channels);
    ASSERT_EQ(freq, f.frequency);
    ASSERT_EQ(channels, f.channels);
    engine::AudioSource* s = Source("tone.wav");
    for (const float pitch : {1.f, 2.f}) {
      s->SetPitch(pitch);
      s->Play();
      const Mix_Chunk* chunk = Mix_GetChunk(PlayingChannel());
      const auto* samples = reinterpret_cast<const int16_t*>(chunk->abuf);
      // Two bytes a sample, then one sample per channel: at 48000 Hz stereo, half a second is
      // 96000 bytes and 24000 frames.
      const size_t frames = chunk->alen / 2 / channels;
      const double seconds = static_cast<double>(frames) / freq;
      int rises = 0;
      // Reads the first channel only. Counting a step from below zero to zero or above takes each
      // period once, even when a sample is exactly zero.
      for (size_t i = 1; i < frames; ++i) rises += samples[(i - 1) * channels] < 0 && samples[i * channels] >= 0;
      EXPECT_NEAR(seconds, 0.5 / pitch, 0.005) << "pitch " << pitch;
      // Half a second holds 220.5 periods, and the start has no negative sample before it, so
      // about 220 rises are counted: 440 a second at pitch 1, 880 at pitch 2. The tolerance covers
      // this.
      EXPECT_NEAR(rises / seconds, 441.0 * pitch, 5) << "pitch " << pitch;
      s->Stop();
    }
  }
}

}  // namespace
