/*
 * Runs particle effects frame by frame and checks how many particles live, how they look and when
 * the effect counts as emitting or playing. Comparisons that depend on random numbers build a
 * separate engine for each run, so the seed alone decides the outcome; the other tests share the
 * fixture's engine and its log. Several tests overwrite an effect's settings, and do so before
 * Play, because the opening burst is created inside that call.
 */
#include "engine/particles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/engine.h"
#include "support/engine_fixture.h"

using engine::Particle;
using engine::ParticleEffect;
using engine::ParticleKind;
using testing_support::EngineFixture;
using testing_support::kFrame;

namespace {

// Runs one effect of `kind` for `frames` in a fresh engine seeded with `seed`.
std::vector<Particle> RunEffect(uint32_t seed, ParticleKind kind, int frames) {
  engine::Engine e(engine::SceneTable{}, seed);
  // Only registers how to build the scene; the object exists once LoadSceneNow has run this.
  e.sceneTable().Add("T", [kind](engine::Scene& s) { s.CreateObject("fx")->AddComponent<ParticleEffect>(kind); });
  e.LoadSceneNow("T");
  auto* fx = e.FindObject("fx")->GetComponent<ParticleEffect>();
  fx->Play();
  for (int i = 0; i < frames; ++i) e.Tick(kFrame);
  // Returned by value, because the engine and its effect are destroyed on leaving.
  return fx->Particles();
}

bool Same(const std::vector<Particle>& a, const std::vector<Particle>& b) {
  // Sizes are compared first because std::equal reads as many elements of b as a has. Floats are
  // compared exactly: a repeated run must agree to the last bit, not just closely.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const Particle& p, const Particle& q) {
           return p.position == q.position && p.size == q.size && p.rotation == q.rotation && p.color == q.color;
         });
}

}  // namespace

class ParticlesTest : public EngineFixture {
 protected:
  ParticleEffect* Effect(ParticleKind kind) { return Make("fx")->AddComponent<ParticleEffect>(kind); }
};

TEST(ParticlesDeterminism, SameSeedSameParticlesOtherSeedOthers) {
  for (ParticleKind kind : {ParticleKind::Confetti, ParticleKind::Smoke, ParticleKind::Bubbles}) {
    const auto a = RunEffect(7, kind, 40);
    // Two empty lists would count as the same and prove nothing.
    ASSERT_FALSE(a.empty());
    EXPECT_TRUE(Same(a, RunEffect(7, kind, 40))) << engine::ParticleKindName(kind);
    EXPECT_FALSE(Same(a, RunEffect(8, kind, 40))) << engine::ParticleKindName(kind);
  }
}

TEST_F(ParticlesTest, ABurstPlaysUntilItsLastParticleHasFaded) {
  ParticleEffect* fx = Effect(ParticleKind::Confetti);
  fx->Play();
  const size_t burst = static_cast<size_t>(fx->settings.burstCount);
  EXPECT_EQ(fx->Particles().size(), burst);
  Seconds(fx->settings.duration + 0.05);
  EXPECT_FALSE(fx->isEmitting());
  EXPECT_TRUE(fx->isPlaying());
  // By now duration + lifeMin - 0.2 s have passed since Play, and the full burst must still be
  // alive. That holds only for a duration of up to about 0.2 s.
  Seconds(fx->settings.lifeMin - 0.25);
  EXPECT_EQ(fx->Particles().size(), burst);
  float faintest = 1.f;
  // The limit of 10 s ends the loop if particles never die. Alpha is read before each frame, so
  // the last reading is from just before a particle disappears.
  while (!fx->Particles().empty() && engine.clock().time() < 10.0) {
    for (const Particle& p : fx->Particles()) faintest = std::min(faintest, p.color.a);
    Frames(1);
  }
  EXPECT_LT(faintest, 0.05f);  // they fade away rather than vanish
  EXPECT_FALSE(fx->isPlaying());
  EXPECT_LE(engine.clock().time(), fx->settings.lifeMax + 0.05);
}

TEST_F(ParticlesTest, StopEndsEmissionAndTheLivePuffsDieOut) {
  ParticleEffect* fx = Effect(ParticleKind::Smoke);
  fx->Play();
  Seconds(3);  // looping: still puffing after several cycles
  EXPECT_TRUE(fx->isEmitting());
  size_t count = fx->Particles().size();
  EXPECT_GT(count, 5u);
  fx->Stop();
  EXPECT_TRUE(fx->isPlaying());
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    EXPECT_LE(fx->Particles().size(), count);
    count = fx->Particles().size();
  }
  Seconds(fx->settings.lifeMax);
  EXPECT_FALSE(fx->isPlaying());
  const auto events = log.Events("particles");
  // One event for the start and one for the stop; the cycles in between must not log any.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["effect"], "smoke");
  EXPECT_EQ(events[1]["action"], "stop");
}

TEST_F(ParticlesTest, EmissionIsExactWhateverTheFrameLength) {
  struct Case {
    bool looping;
    double seconds;
    size_t made;  // a burst of 5 per cycle of 1 s, and 10 a second between
  };
  // Without looping, one burst of 5 plus 10 in the single second gives 15, and the other second
  // adds none. With looping, bursts at 0, 1, 2 and 3 s give 20 and 3.5 s of emission give 35.
  const Case cases[] = {{false, 2.0, 15}, {true, 3.5, 4 * 5 + 35}};
  for (const Case& c : cases) {
    for (float frame : {kFrame, 0.25f, 0.7f}) {
      ParticleEffect* fx = Effect(ParticleKind::Sparkles);
      fx->settings.burstCount = 5;
      fx->settings.rate = 10.f;
      fx->settings.duration = 1.f;
      fx->settings.looping = c.looping;
      // Nothing dies within the run, so the number alive equals the number made.
      fx->settings.lifeMin = fx->settings.lifeMax = 60.f;
      fx->Play();
      // Rounded to whole frames: 2 s in frames of 0.7 is 3 frames, or 2.1 s, which is harmless
      // because that effect stops emitting at 1 s. Such frames also cross a cycle's end midway.
      for (long i = std::lround(c.seconds / frame); i > 0; --i) engine.Tick(frame);
      EXPECT_EQ(fx->Particles().size(), c.made) << "looping " << c.looping << ", frames of " << frame << " s";
      fx->gameObject()->Destroy();
    }
  }
}

TEST_F(ParticlesTest, CountIsCappedAndPauseFreezes) {
  ParticleEffect* fx = Effect(ParticleKind::Water);
  // Asks for 2500 particles in half a second, to run into the cap.
  fx->settings.rate = 5000.f;
  fx->Play();
  Seconds(0.5);
  EXPECT_EQ(fx->Particles().size(), fx->maxParticles);
  engine.clock().SetTimeScale(0.f);
  // A copy, so later frames cannot alter it.
  const auto before = fx->Particles();
  Seconds(1);
  EXPECT_TRUE(Same(before, fx->Particles()));
}

TEST_F(ParticlesTest, UnitScalesTheEffectForTheCanvas) {
  // Same generator state, one effect in world units and one at 100 canvas units each.
  auto run = [](float unit) {
    engine::Engine e(engine::SceneTable{}, 3);
    e.sceneTable().Add("T", [](engine::Scene& s) { s.CreateObject("fx")->AddComponent<ParticleEffect>(); });
    e.LoadSceneNow("T");
    auto* fx = e.FindObject("fx")->GetComponent<ParticleEffect>();
    fx->settings.unit = unit;
    fx->Play();
    for (int i = 0; i < 20; ++i) e.Tick(kFrame);
    return fx->Particles();
  };
  const auto world = run(1.f);
  const auto canvas = run(100.f);
  ASSERT_EQ(world.size(), canvas.size());
  for (size_t i = 0; i < world.size(); ++i) {
    const engine::Vec2 want = world[i].position * 100.f;
    // The tolerance grows with distance, as float error does: 0.01 near the origin, 0.06 at 500
    // canvas units.
    EXPECT_NEAR(canvas[i].position.x, want.x, 1e-2f + 1e-4f * std::abs(want.x));
    EXPECT_NEAR(canvas[i].position.y, want.y, 1e-2f + 1e-4f * std::abs(want.y));
    EXPECT_NEAR(canvas[i].size, world[i].size * 100.f, 1e-3f);
  }
}

TEST_F(ParticlesTest, HiddenEffectsClearAndPlayOnAwakeReplaysWhenShown) {
  ParticleEffect* fx = Effect(ParticleKind::Stars);
  fx->playOnAwake = true;
  Frames(1);  // scene start: plays
  EXPECT_TRUE(fx->isPlaying());
  fx->gameObject()->SetActive(false);
  EXPECT_FALSE(fx->isPlaying());
  fx->Play();
  EXPECT_FALSE(fx->isPlaying());
  EXPECT_TRUE(log.HasLine("is inactive and does not play"));
  fx->gameObject()->SetActive(true);
  // No frame has run since the object was shown, so these are the particles of the new burst
  // alone.
  EXPECT_EQ(fx->Particles().size(), static_cast<size_t>(fx->settings.burstCount));
}
