/*
 * Checks the sound manager's fixed pool of sources and its particle effects, then the component
 * that plays a clip on a schedule. The pool fixture fills a manager by hand and runs one frame;
 * its tests call the manager directly and look at the sources, clips and effects. The schedule
 * tests set a component's fields, step frame by frame and compare the times of the logged plays
 * with the expected ones. Both rest on the engine's clock, so Frames and Seconds decide when clips
 * end.
 */
#include "game/core/sfx_vfx_manager.h"

#include <gtest/gtest.h>

#include <set>

#include "game/core/services.h"
#include "game/core/sound_play_time.h"
#include "support/engine_fixture.h"

namespace game {
namespace {

class SoundPool : public testing_support::EngineFixture {
 protected:
  SoundPool() {
    engine::GameObject* o = Make("Sound");
    sfx = o->AddComponent<SFX_VFXManager>();
    for (int i = 0; i < 3; ++i) sfx->audioSources.emplace_back(o->AddComponent<engine::AudioSource>());
    // Effects 0 and 1 go to the celebration set, 2 and 3 to the level completion set.
    for (int i = 0; i < 4; ++i) {
      engine::GameObject* p = Make("Confetti" + std::to_string(i));
      auto* effect = p->AddComponent<engine::ParticleEffect>();
      (i < 2 ? sfx->celebrationPar : sfx->levelCompletionPar).emplace_back(effect);
    }
    Frames(1);
  }
  static engine::ClipRef Clip(const std::string& name, float length = 1.f) {
    return engine::ClipLibrary::Make(name, name + ".wav", length);
  }
  int Playing() {
    int n = 0;
    for (const auto& s : sfx->audioSources) n += s->isPlaying();
    return n;
  }
  bool AnyEffectPlaying() {
    for (auto* list : {&sfx->celebrationPar, &sfx->levelCompletionPar})
      for (const auto& e : *list)
        if (e->isPlaying()) return true;
    return false;
  }

  ScopedServices services;
  SFX_VFXManager* sfx = nullptr;
  engine::ClipRef a = Clip("a"), b = Clip("b"), c = Clip("c"), d = Clip("d");
};

TEST_F(SoundPool, AFullPoolDropsTheRequest) {
  sfx->PlaySound(a, true);
  sfx->PlaySound(b, false);
  sfx->PlaySound(c, true);
  sfx->PlaySound(d, true);
  EXPECT_EQ(Playing(), 3);
  EXPECT_FALSE(sfx->IsPlaying(d));
  sfx->StopSound(d);  // never started, so nothing to stop
  EXPECT_EQ(Playing(), 3);
}

TEST_F(SoundPool, StoppingALoopPlayedTwiceLeavesTheSecondSounding) {
  sfx->PlaySound(a, true);
  sfx->PlaySound(a, true);
  // Stops just the first source holding the clip. That source keeps the clip afterwards, so
  // IsPlaying finds it first and answers false while source 1 still sounds.
  sfx->StopSound(a);
  EXPECT_FALSE(sfx->audioSources[0]->isPlaying());
  EXPECT_TRUE(sfx->audioSources[1]->isPlaying());
  EXPECT_FALSE(sfx->IsPlaying(a)) << "the first source holding the clip answers";
}

TEST_F(SoundPool, AClipNoSourceHoldsIsNeitherPlayingNorStoppable) {
  sfx->PlaySound(a, false);
  sfx->StopSound(b);
  EXPECT_FALSE(sfx->IsPlaying(b));
  EXPECT_TRUE(sfx->IsPlaying(a));
}

TEST_F(SoundPool, AOneShotFreesItsSourceWhenItEnds) {
  sfx->PlaySound(Clip("short", 0.5f), false);
  sfx->PlaySound(a, true);
  sfx->PlaySound(b, true);
  // The 0.5 second clip in source 0 has ended after 0.6, while the two loops still hold sources 1
  // and 2. The next request must therefore land in source 0.
  Seconds(0.6);
  sfx->PlaySound(c, false);
  EXPECT_TRUE(sfx->IsPlaying(c));
  EXPECT_EQ(sfx->audioSources[0]->clip(), c);
}

TEST_F(SoundPool, RandomPlayersPickFromTheirListAndSkipAnEmptyOne) {
  sfx->list_appreciation_sounds = {a, b};
  for (int i = 0; i < 3; ++i) sfx->PlayAppreciationSound();
  for (const auto& s : sfx->audioSources) EXPECT_TRUE(s->clip() == a || s->clip() == b);
  EXPECT_EQ(Playing(), 3);
  for (const auto& s : sfx->audioSources) EXPECT_FALSE(s->loop());

  for (const auto& s : sfx->audioSources) s->Stop();
  sfx->PlayClickSound();
  EXPECT_EQ(Playing(), 0);
}

TEST_F(SoundPool, RandomPicksCoverTheWholeList) {
  sfx->list_pickup_sounds = {a, b, c};
  std::set<const engine::AudioClip*> heard;
  for (int i = 0; i < 60; ++i) {
    sfx->PlayPickupSound();
    heard.insert(sfx->audioSources[0]->clip().get());
    // Frees source 0 so that the next pick lands there again and can be read from it. With even
    // picks, 60 tries would miss one of the three clips less than once in a billion runs.
    sfx->audioSources[0]->Stop();
  }
  EXPECT_EQ(heard.size(), 3u);
}

TEST_F(SoundPool, CelebrationsPlayOneEffectOfTheirOwnSet) {
  sfx->PlayCelebrationParticles();
  EXPECT_TRUE(sfx->celebrationPar[0]->isEmitting() || sfx->celebrationPar[1]->isEmitting());
  EXPECT_FALSE(sfx->celebrationPar[0]->isEmitting() && sfx->celebrationPar[1]->isEmitting());
  sfx->PlayLevelCompletionParticles();
  EXPECT_TRUE(sfx->levelCompletionPar[0]->isEmitting() || sfx->levelCompletionPar[1]->isEmitting());
}

TEST_F(SoundPool, LowMemoryDevicesGetTheSoundsButNoParticles) {
  services.prefs.SetInt("MaxAdStop", 1);
  sfx->list_appreciation_sounds = {a};
  sfx->PlayAppreciationSound();
  sfx->PlayCelebrationParticles();
  sfx->PlayLevelCompletionParticles();
  Frames(1);
  EXPECT_FALSE(AnyEffectPlaying());
  EXPECT_TRUE(sfx->IsPlaying(a));
}

TEST_F(SoundPool, ClickHelperIsSilentWithoutAManager) {
  sfx->gameObject()->Destroy();
  Frames(1);
  PlayClickSound();  // must not reach the gone manager
  EXPECT_FALSE(SFX_VFXManager::instance);
}

struct PlayTimeCase {
  const char* name;
  bool playOnAwake;
  bool loopCheck;
  float waitTime;
  float loopWaitTime;
  std::vector<double> playsAt;  // seconds after the start, within a frame
};

void PrintTo(const PlayTimeCase& c, std::ostream* os) { *os << c.name; }

class SoundPlayTimeCases : public testing_support::EngineFixture,
                           public ::testing::WithParamInterface<PlayTimeCase> {};

TEST_P(SoundPlayTimeCases, PlaysOnItsSchedule) {
  const PlayTimeCase& c = GetParam();
  engine::GameObject* o = Make("Jingle");
  o->AddComponent<engine::AudioSource>();
  auto* player = o->AddComponent<SoundPlayTime>();
  player->playOnAwake = c.playOnAwake;
  player->loopCheck = c.loopCheck;
  player->waitTime = c.waitTime;
  player->loopWaitTime = c.loopWaitTime;
  player->sound01 = engine::ClipLibrary::Make("jingle", "jingle.wav", 0.2f);

  std::vector<double> plays;
  const double start = engine.clock().time();
  // Seven seconds at 60 frames a second, enough for the latest play expected at 6.0 and for an
  // unwanted repeat to show.
  for (int frame = 0; frame < 60 * 7; ++frame) {
    // Cleared before each frame, so a play found afterwards belongs to that frame and gets its
    // time.
    log.Clear();
    Frames(1);
    for (const auto& e : log.Events("sound"))
      if (e["action"] == "play") plays.push_back(engine.clock().time() - start);
  }
  // The counts must agree before the loop indexes playsAt. The allowance grows with each play: 1.5
  // frames, or 0.025 seconds, for the first and 3.5 frames, about 0.058, for the third.
  ASSERT_EQ(plays.size(), c.playsAt.size());
  // Each repeat counts down by whole frames, so it may come up to a frame late.
  for (size_t i = 0; i < plays.size(); ++i) EXPECT_NEAR(plays[i], c.playsAt[i], (i + 1.5) / 60);
  // A player that does not loop must have removed its component by now; a looping one stays.
  EXPECT_EQ(o->GetComponent<SoundPlayTime>() == nullptr, !c.loopCheck);
}

// AtStartOnly has a wait of 1 but expects a single play at 0, so playing at the start takes the
// place of the delayed play. In the last row the wait is 0, and the start and the first scheduled
// play must be one sound, not two.
INSTANTIATE_TEST_SUITE_P(
    Schedules, SoundPlayTimeCases,
    ::testing::Values(PlayTimeCase{"OnceAfterTwoSeconds", false, false, 2.f, 0.f, {2.0}},
                      PlayTimeCase{"AtStartOnly", true, false, 1.f, 0.f, {0.0}},
                      PlayTimeCase{"RepeatsEveryTwoFromTheWait", false, true, 1.f, 2.f, {1.0, 3.0, 5.0}},
                      PlayTimeCase{"AtStartThenRepeats", true, true, 0.f, 3.f, {0.0, 3.0, 6.0}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
