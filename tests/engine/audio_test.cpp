/*
 * Checks how long sounds count as playing, what is logged and what an output is told, then how
 * clip lengths are read from WAV bytes. No audio device is involved: playing is a matter of
 * elapsed time, so the tests step frames and ask isPlaying. The second half builds WAV files in
 * memory from small byte writers and feeds them to the header parser. The clip library tests at
 * the end read the sound files in the source tree.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/audio_clip.h"
#include "engine/audio_source.h"
#include "engine/audio_system.h"
#include "support/engine_fixture.h"

using engine::AudioSource;
using engine::AudioSystem;
using engine::ClipLibrary;
using engine::ClipRef;
using testing_support::EngineFixture;

namespace {

// Records what the front end would be told.
struct FakeOutput : engine::AudioOutput {
  // Calls are kept as text, "what:id:clip", so that one comparison checks their kind, source and
  // order together.
  std::vector<std::string> calls;
  void Say(const char* what, const AudioSource& s) {
    // A source may have no clip, in which case the name part is left empty.
    calls.push_back(std::string(what) + ":" + std::to_string(s.id()) + ":" +
                    (s.clip() ? s.clip()->name : ""));
  }
  void OnPlay(const AudioSource& s) override { Say("play", s); }
  void OnStop(const AudioSource& s) override { Say("stop", s); }
  void OnFinished(const AudioSource& s) override { Say("finished", s); }
  void OnSourceChanged(const AudioSource& s) override { Say("changed", s); }
  // std::to_string prints six decimals, hence "master:1.000000" in the expectations.
  void OnMasterVolume(float v) override { calls.push_back("master:" + std::to_string(v)); }
};

}  // namespace

class AudioTest : public EngineFixture {
 protected:
  // The clip gets its length directly, so a timing test can use whatever length it likes. The clip
  // is named after the object with "Sound" added, which is the name the log events carry.
  AudioSource* Source(const std::string& name, float clipLength, bool loop = false, float pitch = 1.f) {
    auto* s = Make(name)->AddComponent<AudioSource>();
    s->SetClip(ClipLibrary::Make(name + "Sound", name + ".wav", clipLength));
    s->SetLoop(loop);
    s->SetPitch(pitch);
    return s;
  }
  AudioSystem& audio() { return engine.System<AudioSystem>(); }
};

TEST_F(AudioTest, PlayingLastsTheClipLengthOverThePitch) {
  struct Case {
    float length, pitch;
    bool loop;
    int frames;  // of 1/60 s after Play
    bool playing;
  };
  // A pass lasts length / pitch seconds: 1 s at pitch 2 is 0.5 s, or 30 frames, so it still plays
  // at 29 and is over at 31. The cases stay a frame off the exact end, where float rounding could
  // decide either way. Looping sources outlast any number of passes.
  const Case cases[] = {
      {1.f, 1.f, false, 0, true},    {1.f, 1.f, false, 59, true},   {1.f, 1.f, false, 61, false},
      {1.f, 2.f, false, 29, true},   {1.f, 2.f, false, 31, false},  {1.f, 0.5f, false, 119, true},
      {1.f, 0.5f, false, 121, false}, {0.25f, 1.f, false, 14, true}, {0.25f, 1.f, false, 16, false},
      {1.f, 2.f, true, 600, true},   {0.1f, 3.f, true, 61, true},
  };
  for (const Case& c : cases) {
    AudioSource* s = Source("case", c.length, c.loop, c.pitch);
    s->Play();
    Frames(c.frames);
    EXPECT_EQ(s->isPlaying(), c.playing) << "length " << c.length << " pitch " << c.pitch << " loop " << c.loop
                                         << " after " << c.frames << " frames";
    s->gameObject()->Destroy();
    // Destruction is completed by a frame, so the next case starts without the old source.
    Frames(1);
  }
}

TEST_F(AudioTest, PitchChangedMidwayCountsFromThatMoment) {
  AudioSource* s = Source("s", 1.f);
  s->Play();
  Frames(30);  // half the clip at pitch 1
  s->SetPitch(2.f);
  // Applying the new pitch to the whole time would give 44 / 60 * 2 = 1.47 clips, and the sound
  // would already be over here.
  Frames(14);  // 0.23 s at pitch 2: 0.97 of the clip
  EXPECT_TRUE(s->isPlaying());
  Frames(2);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, TimeScaleZeroDoesNotHoldSounds) {
  AudioSource* s = Source("s", 0.5f);
  s->Play();
  engine.clock().SetTimeScale(0.f);
  // 31 frames are 0.52 s of real time, just past the clip's 0.5 s, so sounds must run on unscaled
  // time.
  Frames(31);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, LoopSwitchedOffFinishesThePassInProgress) {
  AudioSource* s = Source("s", 1.f, true);
  s->Play();
  Frames(138);  // 2.3 s: 0.3 into the third pass
  // The position within the pass counts, not the time since Play: 2.3 s is already more than the
  // clip's length, yet the sound may not stop here.
  s->SetLoop(false);
  Frames(40);  // 2.97 s
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.967f, 0.01f);
  // 181 frames are 3.02 s, just past the end of the third pass.
  Frames(3);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, PlayAndStopAreLoggedButARunOutIsNot) {
  AudioSource* shot = Source("shot", 0.2f);
  AudioSource* hum = Source("hum", 0.5f, true);
  shot->Play();
  hum->Play();
  Frames(30);
  shot->Stop();  // already ran out: nothing to stop
  hum->Stop();
  hum->Stop();
  const auto events = log.Events("sound");
  // Two plays and one stop. Neither stopping a sound that ran out nor stopping one twice adds an
  // event.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0]["clip"], "shotSound");
  EXPECT_EQ(events[0]["action"], "play");
  EXPECT_EQ(events[0]["loop"], false);
  EXPECT_EQ(events[1]["clip"], "humSound");
  EXPECT_EQ(events[1]["loop"], true);
  EXPECT_EQ(events[2]["clip"], "humSound");
  EXPECT_EQ(events[2]["action"], "stop");
  EXPECT_EQ(events[2]["loop"], true);
}

TEST_F(AudioTest, HidingDestroyingOrLeavingTheSceneStopsTheSource) {
  AudioSource* hidden = Source("hidden", 1.f, true);
  AudioSource* destroyed = Source("destroyed", 1.f, true);
  AudioSource* left = Source("left", 1.f, true);
  hidden->Play();
  destroyed->Play();
  left->Play();
  Frames(1);
  hidden->gameObject()->SetActive(false);
  // Hiding stops the sound at once, without waiting for a frame.
  EXPECT_FALSE(hidden->isPlaying());
  destroyed->gameObject()->Destroy();
  // The load ends the old scene and its objects, so from here on the test reads the log and not
  // the three pointers.
  engine.LoadSceneNow("Test");
  std::vector<std::string> stopped;
  for (const auto& e : log.Events("sound"))
    if (e["action"] == "stop") stopped.push_back(e["clip"]);
  // One stop for each source, in the order they were silenced; the hidden one is not stopped again
  // by the scene change.
  EXPECT_EQ(stopped, (std::vector<std::string>{"hiddenSound", "destroyedSound", "leftSound"}));
  EXPECT_TRUE(audio().PlayingSources().empty());
}

TEST_F(AudioTest, NothingToPlayIsLoggedAndStaysSilent) {
  auto* noClip = Make("noClip")->AddComponent<AudioSource>();
  noClip->Play();
  AudioSource* empty = Source("empty", 0.f);
  empty->Play();
  AudioSource* bent = Source("bent", 1.f);
  bent->SetPitch(0.f);
  bent->SetPitch(-1.f);
  // Zero and negative pitches are refused and the earlier value stays. A pitch of 0 would make
  // length / pitch meaningless.
  EXPECT_EQ(bent->pitch(), 1.f);
  EXPECT_FALSE(noClip->isPlaying());
  EXPECT_FALSE(empty->isPlaying());
  EXPECT_TRUE(log.HasLine("'noClip' has no clip"));
  // A clip of zero length is refused like a missing one, so such a source never counts as playing
  // and logs no play event.
  EXPECT_TRUE(log.HasLine("'emptySound' has no length"));
  EXPECT_TRUE(log.HasLine("ignores a pitch of 0"));
  EXPECT_TRUE(log.Events("sound").empty());
}

TEST_F(AudioTest, PlayOnAwakePlaysWhenTheSceneStarts) {
  // The fixture calls this while loading the scene, so it has to be set before LoadSceneNow.
  build = [](engine::Scene& s) {
    auto* src = s.CreateObject("music")->AddComponent<AudioSource>();
    src->SetClip(ClipLibrary::Make("music", "music_loop.wav", 4.f));
    src->SetLoop(true);
    // Set after AddComponent has returned, so the flag has to be read when the scene starts and
    // not when the component is made.
    src->playOnAwake = true;
  };
  engine.LoadSceneNow("Test");
  Frames(1);
  auto* src = engine.FindObject("music")->GetComponent<AudioSource>();
  EXPECT_TRUE(src->isPlaying());
}

TEST_F(AudioTest, MasterVolumeScalesEverySourceAndIsClamped) {
  FakeOutput out;
  audio().SetOutput(&out);
  AudioSource* s = Source("s", 1.f);
  s->SetVolume(0.5f);
  EXPECT_EQ(audio().masterVolume(), 1.f);
  // The source's own volume times the master: 1 * 0.5 here, and 0 * 0.5 once the master is at 0.
  EXPECT_FLOAT_EQ(audio().EffectiveVolume(*s), 0.5f);
  audio().SetMasterVolume(0.f);
  EXPECT_FLOAT_EQ(audio().EffectiveVolume(*s), 0.f);
  audio().SetMasterVolume(3.f);
  // 3 is clamped to 1. That is a change from 0, so it is logged and passed to the output.
  EXPECT_EQ(audio().masterVolume(), 1.f);
  audio().SetMasterVolume(1.f);  // unchanged: not told again
  s->SetVolume(-2.f);
  EXPECT_EQ(s->volume(), 0.f);
  const auto events = log.Events("master-volume");
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["volume"], 0.0);
  // The source is not playing, so its own volume change does not reach the output.
  EXPECT_EQ(out.calls, (std::vector<std::string>{"master:0.000000", "master:1.000000"}));
  // The output lives on this test's stack while the audio system outlasts it, so it must be
  // detached before the test returns.
  audio().SetOutput(nullptr);
}

TEST_F(AudioTest, OutputHearsStartsStopsAndNaturalEndsByStableId) {
  FakeOutput out;
  audio().SetOutput(&out);
  AudioSource* shot = Source("shot", 0.1f);
  AudioSource* hum = Source("hum", 1.f, true);
  const uint32_t shotId = shot->id();
  const uint32_t humId = hum->id();
  EXPECT_NE(shotId, humId);
  EXPECT_EQ(audio().FindSource(humId), hum);
  shot->Play();
  hum->Play();
  // Reported as "changed" because hum is playing; the pitch set inside Source, before Play, was
  // not.
  hum->SetPitch(1.5f);
  Frames(12);  // the shot runs out: reported once
  // A second stretch of frames shows that the finished shot is not reported again.
  Frames(12);
  hum->Stop();
  const std::string s = std::to_string(shotId), h = std::to_string(humId);
  EXPECT_EQ(out.calls, (std::vector<std::string>{"play:" + s + ":shotSound", "play:" + h + ":humSound",
                                                 "changed:" + h + ":humSound", "finished:" + s + ":shotSound",
                                                 "stop:" + h + ":humSound"}));
  EXPECT_EQ(shot->id(), shotId);
  audio().SetOutput(nullptr);
}

// --- Reading clip lengths ------------------------------------------------------------------

namespace {

// WAV numbers are little-endian, low byte first: 22050, or 0x5622, is written as 22 56. The cast
// keeps the low eight bits.
void Put16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// Copies exactly four characters, so an id must have at least that many; the space in "fmt " is
// part of it.
void PutId(std::vector<uint8_t>& b, const char* id) { b.insert(b.end(), id, id + 4); }

// The size field holds the body's true length, while an odd body is followed by a padding byte
// that is not counted. A body of 3 bytes says 3 but takes 4, and a reader that forgets this misses
// the next chunk by one.
void Chunk(std::vector<uint8_t>& b, const char* id, const std::vector<uint8_t>& body) {
  PutId(b, id);
  Put32(b, static_cast<uint32_t>(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  if (body.size() & 1) b.push_back(0);
}

// The 16-byte body of a fmt chunk. A frame is one sample for each channel: stereo at 16 bits makes
// 2 * 16 / 8 = 4 bytes, and at 8000 Hz that is 32000 bytes per second.
std::vector<uint8_t> Fmt(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits) {
  std::vector<uint8_t> f;
  const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
  Put16(f, format);
  Put16(f, channels);
  Put32(f, rate);
  Put32(f, rate * align);
  Put16(f, align);
  Put16(f, bits);
  return f;
}

// The twelve header bytes and then the chunks in the order given, so a test can shuffle or leave
// out chunks.
std::vector<uint8_t> Riff(const std::vector<std::vector<uint8_t>>& chunks) {
  std::vector<uint8_t> b;
  PutId(b, "RIFF");
  Put32(b, 0);  // streaming writers leave it 0; the reader must not rely on it
  PutId(b, "WAVE");
  for (const auto& c : chunks) b.insert(b.end(), c.begin(), c.end());
  return b;
}

std::vector<uint8_t> Named(const char* id, const std::vector<uint8_t>& body) {
  std::vector<uint8_t> b;
  Chunk(b, id, body);
  return b;
}

}  // namespace

TEST(WavHeader, LengthComesFromFramesAndRateWhateverTheChunkOrder) {
  // 8000 bytes, or 2000 frames of 4 bytes, which at 8000 Hz last 0.25 s.
  const std::vector<uint8_t> samples(8000 * 2 * 2 / 4);  // a quarter second, stereo 16-bit at 8 kHz
  std::vector<uint8_t> extensible = Fmt(0xFFFE, 1, 16000, 16);
  // The count of bytes that follow this field: 16 + 2 + 22 gives the 40 bytes the chunk is resized
  // to below. The resize fills the rest with zeros.
  Put16(extensible, 22);
  Put16(extensible, 16);
  Put32(extensible, 4);
  Put16(extensible, 1);  // sub-format: PCM
  extensible.resize(40);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    float length;
  };
  const Case cases[] = {
      {"plain", Riff({Named("fmt ", Fmt(1, 2, 8000, 16)), Named("data", samples)}), 0.25f},
      {"odd chunk first", Riff({Named("LIST", {1, 2, 3}), Named("fmt ", Fmt(1, 2, 8000, 16)), Named("data", samples)}),
       0.25f},
      {"data before fmt", Riff({Named("data", samples), Named("fmt ", Fmt(1, 2, 8000, 16))}), 0.25f},
      {"float", Riff({Named("fmt ", Fmt(3, 1, 1000, 32)), Named("data", std::vector<uint8_t>(2000))}), 0.5f},
      {"extensible", Riff({Named("fmt ", extensible), Named("data", std::vector<uint8_t>(8000))}), 0.25f},
  };
  for (const Case& c : cases) {
    std::string error;
    auto info = engine::ParseWavHeader(c.bytes, &error);
    ASSERT_TRUE(info) << c.what << ": " << error;
    EXPECT_NEAR(info->length, c.length, 1e-6f) << c.what;
    EXPECT_FALSE(info->truncated) << c.what;
  }
}

TEST(WavHeader, BadBytesSayWhy) {
  const auto fmt = Named("fmt ", Fmt(1, 1, 22050, 16));
  std::vector<uint8_t> notWave = Riff({fmt});
  // Offset 8 follows "RIFF" and the size field, which is where "WAVE" stands.
  std::memcpy(notWave.data() + 8, "AVI ", 4);
  std::vector<uint8_t> cutInFmt = Riff({fmt});
  // Keeps the 12 header bytes, the 8 of the chunk's id and size, and 6 of the 16 body bytes.
  cutInFmt.resize(12 + 8 + 6);
  struct Case {
    std::vector<uint8_t> bytes;
    const char* reason;
  };
  const Case cases[] = {
      {{}, "too short"},
      {{'R', 'I', 'F', 'F', 0, 0}, "too short"},
      {notWave, "not a RIFF/WAVE"},
      {cutInFmt, "truncated fmt"},
      {Riff({Named("data", std::vector<uint8_t>(10))}), "no fmt"},
      {Riff({fmt}), "no data"},
      {Riff({Named("fmt ", Fmt(2, 1, 22050, 4)), Named("data", std::vector<uint8_t>(10))}), "unsupported encoding 2"},
      {Riff({Named("fmt ", Fmt(1, 0, 22050, 16)), Named("data", std::vector<uint8_t>(10))}), "no channels"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(engine::ParseWavHeader(c.bytes, &error)) << c.reason;
    // The reason need only occur somewhere in the message, so its wording can grow.
    EXPECT_NE(error.find(c.reason), std::string::npos) << "said: " << error;
  }
}

TEST(WavHeader, CutOffDataPlaysTheWholeFramesThatAreThere) {
  std::vector<uint8_t> bytes = Riff({Named("fmt ", Fmt(1, 2, 1000, 16)), Named("data", std::vector<uint8_t>(4000))});
  // The data body ends the file, so this takes it off and gives back 1003 bytes while the chunk
  // still claims 4000. A frame is 4 bytes here, and 250 of them at 1000 Hz make 0.25 s.
  bytes.resize(bytes.size() - 4000 + 1003);  // 250 whole frames and a stray byte
  // The error text is optional; null is accepted.
  auto info = engine::ParseWavHeader(bytes, nullptr);
  ASSERT_TRUE(info);
  EXPECT_TRUE(info->truncated);
  EXPECT_EQ(info->frames, 250u);
  EXPECT_NEAR(info->length, 0.25f, 1e-6f);
}

class ClipLibraryTest : public ::testing::Test {
 protected:
  ClipLibraryTest() { engine::Log::SetEchoToStderr(false); }
  // The echo is a setting shared by the whole process, so it is turned back on for the tests that
  // follow.
  ~ClipLibraryTest() override { engine::Log::SetEchoToStderr(true); }
  engine::LogCapture log;
  // Built from the source directory, so the tests do not depend on the directory they are run
  // from.
  ClipLibrary clips{std::string(AC_SOURCE_DIR) + "/assets/sounds"};
};

TEST_F(ClipLibraryTest, ReadsTheLengthOfAShippedSoundOncePerClip) {
  ClipRef rubbing = clips.Get("rubbingSound", "rubbing_sound.wav");
  ASSERT_TRUE(rubbing);
  EXPECT_EQ(rubbing->name, "rubbingSound");
  EXPECT_EQ(rubbing->file, "rubbing_sound.wav");
  EXPECT_NEAR(rubbing->length, 1.0f, 1e-4f);  // 22050 Hz mono 16-bit, 44100 bytes
  EXPECT_EQ(clips.Get("rubbingSound", "rubbing_sound.wav"), rubbing);
  EXPECT_GT(clips.Length("music_loop.wav"), 5.f);
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(ClipLibraryTest, MissingOrOutsideFilesGiveSilentClipsAndALogLine) {
  // A file that cannot be read still gives a usable clip, which is why the result is dereferenced
  // without a check.
  EXPECT_EQ(clips.Get("ghost", "no_such_sound.wav")->length, 0.f);
  EXPECT_TRUE(log.HasLine("cannot read the length"));
  // Paths that climb out of the sounds folder or are absolute are refused, and the length reads 0.
  EXPECT_EQ(clips.Length("../sprites/x.wav"), 0.f);
  EXPECT_EQ(clips.Length("/etc/passwd"), 0.f);
  EXPECT_TRUE(log.HasLine("refusing the clip file '../sprites/x.wav'"));
  EXPECT_TRUE(log.HasLine("refusing the clip file '/etc/passwd'"));
}
