/*
 * Emits and moves short-lived particles according to one settings block, which a kind's preset
 * fills. Play starts a cycle and emits the burst at once; OnUpdate then ages and moves the live
 * particles, advances the cycle and emits what the rate calls for. Emission and simulation share
 * the particle list but end separately: after Stop, live particles finish their lives, while Clear
 * and disabling remove them. Settings are read afresh at each step, so changes to them also affect
 * particles already in flight.
 */
#include "engine/particles.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/log.h"

namespace engine {
namespace {

// The game's palette: ambulance red and blue, siren red and blue, the road's
// yellow marks, grass, sky and hospital mint.
const Color kRed = Color::Hex(0xE53935);
const Color kBlue = Color::Hex(0x1E88E5);
const Color kSirenRed = Color::Hex(0xF44336);
const Color kSirenBlue = Color::Hex(0x2196F3);
const Color kYellow = Color::Hex(0xFFD54F);
const Color kGrass = Color::Hex(0x8BC34A);
const Color kSky = Color::Hex(0x81D4FA);
const Color kMint = Color::Hex(0xB2DFDB);
const Color kWhite = Color::Hex(0xFFFFFF);

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

// Play and Stop write these names to the event log. A value outside the enumerators falls through
// to the question mark.
const char* ParticleKindName(ParticleKind kind) {
  switch (kind) {
    case ParticleKind::Confetti: return "confetti";
    case ParticleKind::PartyPopper: return "party-popper";
    case ParticleKind::Smoke: return "smoke";
    case ParticleKind::Sparkles: return "sparkles";
    case ParticleKind::Water: return "water";
    case ParticleKind::Bubbles: return "bubbles";
    case ParticleKind::Stars: return "stars";
  }
  return "?";
}

// Fields a preset does not name keep the defaults of ParticleSettings. Designated initializers
// must follow the order in which the struct declares its members, so a new field has to go in its
// proper place.
ParticleSettings DefaultParticleSettings(ParticleKind kind) {
  ParticleSettings s;
  switch (kind) {
    case ParticleKind::Confetti:
      // Directions are angle plus or minus half the spread, here 20 to 160 degrees: a wide upward
      // fan that gravity pulls back down.
      s = {.burstCount = 90, .duration = 0.1f, .lifeMin = 1.6f, .lifeMax = 2.4f, .speedMin = 4.f, .speedMax = 8.f,
           .angle = 90.f, .spread = 140.f, .spawnRadius = 0.2f, .gravity = {0, -5.f}, .drag = 1.2f,
           .sizeMin = 0.12f, .sizeMax = 0.2f, .spinMin = 180.f, .spinMax = 540.f, .fadeOut = 0.3f,
           .palette = {kRed, kBlue, kYellow, kGrass, kSky, kSirenRed}};
      break;
    case ParticleKind::PartyPopper:
      // Half the spread is 20 degrees, so this is a narrow jet of 70 to 110 degrees, faster than
      // the confetti.
      s = {.burstCount = 60, .duration = 0.1f, .lifeMin = 1.4f, .lifeMax = 2.0f, .speedMin = 7.f, .speedMax = 11.f,
           .angle = 90.f, .spread = 40.f, .gravity = {0, -9.f}, .drag = 1.5f, .sizeMin = 0.1f, .sizeMax = 0.18f,
           .spinMin = 240.f, .spinMax = 720.f, .fadeOut = 0.35f,
           .palette = {kSirenRed, kSirenBlue, kYellow, kGrass, kWhite}};
      break;
    case ParticleKind::Smoke:
      // Puffs drift back from the exhaust, rise and swell as they thin out.
      s = {.rate = 14.f, .duration = 1.f, .looping = true, .lifeMin = 0.8f, .lifeMax = 1.2f, .speedMin = 0.5f,
           .speedMax = 1.0f, .angle = 165.f, .spread = 30.f, .spawnRadius = 0.05f, .gravity = {0, 0.4f},
           .drag = 0.8f, .sizeMin = 0.18f, .sizeMax = 0.26f, .endSize = 3.f, .spinMin = 20.f, .spinMax = 60.f,
           .fadeIn = 0.1f, .fadeOut = 0.6f,
           .palette = {Color::Hex(0xB0BEC5, 0.6f), Color::Hex(0xCFD8DC, 0.6f), Color::Hex(0xECEFF1, 0.6f)}};
      break;
    case ParticleKind::Sparkles:
      // Combines both sources: 20 particles at once and 12 more spread over the one-second cycle.
      s = {.burstCount = 20, .rate = 12.f, .duration = 1.f, .lifeMin = 0.5f, .lifeMax = 0.9f, .speedMin = 0.4f,
           .speedMax = 1.4f, .spread = 360.f, .spawnRadius = 0.6f, .gravity = {0, 0}, .drag = 1.f,
           .sizeMin = 0.1f, .sizeMax = 0.2f, .endSize = 0.2f, .spinMin = 90.f, .spinMax = 180.f, .fadeIn = 0.2f,
           .fadeOut = 0.4f, .palette = {kYellow, Color::Hex(0xFFF59D), kWhite}};
      break;
    case ParticleKind::Water:
      // A stream along +x within 10 degrees either way, bent down by gravity.
      s = {.rate = 60.f, .duration = 1.f, .looping = true, .lifeMin = 0.4f, .lifeMax = 0.7f, .speedMin = 6.f,
           .speedMax = 8.f, .angle = 0.f, .spread = 20.f, .gravity = {0, -8.f}, .sizeMin = 0.08f,
           .sizeMax = 0.14f, .endSize = 0.6f, .fadeOut = 0.3f,
           .palette = {kSky, Color::Hex(0x4FC3F7), Color::Hex(0xE1F5FE)}};
      break;
    case ParticleKind::Bubbles:
      // The positive gravity makes them rise, and the wobble sways them sideways on the way.
      s = {.rate = 8.f, .duration = 1.f, .looping = true, .lifeMin = 1.2f, .lifeMax = 2.0f, .speedMin = 0.4f,
           .speedMax = 0.9f, .angle = 90.f, .spread = 60.f, .spawnRadius = 0.3f, .gravity = {0, 0.3f},
           .drag = 0.5f, .sizeMin = 0.15f, .sizeMax = 0.35f, .endSize = 1.3f, .wobble = 0.4f, .fadeIn = 0.1f,
           .fadeOut = 0.2f,
           .palette = {Color::Hex(0xFFFFFF, 0.75f), Color::Hex(0xE1F5FE, 0.75f), Color{kMint.r, kMint.g, kMint.b, 0.75f}}};
      break;
    case ParticleKind::Stars:
      s = {.burstCount = 24, .duration = 0.1f, .lifeMin = 0.8f, .lifeMax = 1.2f, .speedMin = 2.f, .speedMax = 4.f,
           .spread = 360.f, .gravity = {0, -2.f}, .drag = 1.5f, .sizeMin = 0.2f, .sizeMax = 0.32f, .endSize = 0.3f,
           .spinMin = 90.f, .spinMax = 270.f, .fadeOut = 0.4f,
           .palette = {kYellow, Color::Hex(0xFFB300), Color::Hex(0xFFF176)}};
      break;
  }
  return s;
}

ParticleEffect::ParticleEffect(ParticleKind kind) { SetKind(kind); }

// Replaces the whole settings block, so custom values must be set after this call. Live particles
// keep their colour and start size but move and fade by the new settings.
void ParticleEffect::SetKind(ParticleKind kind) {
  kind_ = kind;
  settings = DefaultParticleSettings(kind);
}

// Takes one number from the engine's generator, and only once; a replay continues the effect's own
// sequence instead of restarting it.
void ParticleEffect::Seed() {
  if (seeded_) return;
  rng_.seed(engine().random()());
  seeded_ = true;
}

// An empty, reversed or NaN range yields lo without taking a random draw, so equal limits act as a
// fixed value.
float ParticleEffect::Range(float lo, float hi) {
  if (!(hi > lo)) return lo;
  return std::uniform_real_distribution<float>(lo, hi)(rng_);
}

void ParticleEffect::OnCreated() { Seed(); }

void ParticleEffect::OnSceneStart() {
  // Set first, since from now on OnEnabled is what replays the effect.
  started_ = true;
  if (playOnAwake) Play();
}

void ParticleEffect::OnEnabled() {
  // The first enabling comes before the scene start, which does the playing.
  if (started_ && playOnAwake) Play();
}

void ParticleEffect::OnDisabled() {
  // A hidden effect shows nothing when it comes back, as a fresh one.
  emitting_ = false;
  // Clearing directly, unlike Clear(), logs no stop event.
  particles_.clear();
}

void ParticleEffect::Play() {
  if (!IsActiveAndEnabled()) {
    Log::Line("ParticleEffect '" + gameObject()->name + "' is inactive and does not play");
    return;
  }
  Seed();
  Log::Event({{"kind", "particles"}, {"object", gameObject()->name}, {"effect", ParticleKindName(kind_)},
              {"action", "play"}});
  emitting_ = true;
  // Calling Play during a cycle restarts it and adds a fresh burst to the particles still alive.
  cycleTime_ = 0;
  emittedInCycle_ = 0;
  Emit(settings.burstCount);
}

void ParticleEffect::Stop() {
  // A repeated stop logs nothing.
  if (!emitting_) return;
  emitting_ = false;
  Log::Event({{"kind", "particles"}, {"object", gameObject()->name}, {"effect", ParticleKindName(kind_)},
              {"action", "stop"}});
}

void ParticleEffect::Clear() {
  Stop();
  particles_.clear();
}

// A zero or negative count emits nothing. Particles beyond maxParticles are dropped, not
// postponed, because OnUpdate counts them as emitted either way.
void ParticleEffect::Emit(int count) {
  const ParticleSettings& s = settings;
  const float u = s.unit;
  for (int i = 0; i < count && particles_.size() < maxParticles; ++i) {
    Particle p;
    const float spawnAngle = Range(0.f, 360.f) * kDegToRad;
    // The square root spreads particles evenly over the disc's area: a quarter of them land within
    // half the radius, which is a quarter of the area. Without it they would crowd the centre.
    const float spawnDist = s.spawnRadius * u * std::sqrt(Range(0.f, 1.f));
    p.position = {std::cos(spawnAngle) * spawnDist, std::sin(spawnAngle) * spawnDist};
    const float dir = (s.angle + Range(-0.5f, 0.5f) * s.spread) * kDegToRad;
    const float speed = Range(s.speedMin, s.speedMax) * u;
    p.velocity = {std::cos(dir) * speed, std::sin(dir) * speed};
    // Simulate divides by the life, so it must stay above zero.
    p.life = std::max(0.01f, Range(s.lifeMin, s.lifeMax));
    p.startSize = Range(s.sizeMin, s.sizeMax) * u;
    p.size = p.startSize;
    p.rotation = Range(0.f, 360.f);
    // Spin limits are magnitudes; about half the particles turn the other way.
    p.spin = Range(s.spinMin, s.spinMax) * (Range(0.f, 1.f) < 0.5f ? -1.f : 1.f);
    p.wobblePhase = Range(0.f, 6.2831853f);
    // With six colours a draw of 0.7 gives 4.2, so index 4. The minimum catches a product that
    // rounds up to 6.
    const size_t pick = s.palette.empty() ? 0 : std::min(s.palette.size() - 1,
                                                         static_cast<size_t>(Range(0.f, 1.f) * s.palette.size()));
    p.base = s.palette.empty() ? Color{} : s.palette[pick];
    p.color = p.base;
    // A new particle can be shown before its first Simulate, where full opacity would flash.
    if (s.fadeIn > 0.f) p.color.a = 0.f;
    particles_.push_back(p);
  }
}

void ParticleEffect::Simulate(float dt) {
  const ParticleSettings& s = settings;
  const Vec2 g = s.gravity * s.unit;
  // With drag 1.2 and a 0.05 s frame, 0.94 of the velocity remains. The floor at zero makes a very
  // long frame stop a particle instead of reversing it.
  const float keep = std::max(0.f, 1.f - s.drag * dt);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += g * dt;
    p.velocity = p.velocity * keep;
    p.position += p.velocity * dt;
    // Shifts the position and not the velocity, so drag does not damp the sway.
    if (s.wobble > 0.f) p.position.x += s.wobble * s.unit * std::sin(p.wobblePhase + p.age * 5.f) * dt;
    p.rotation += p.spin * dt;
    const float t = std::min(1.f, p.age / p.life);
    p.size = p.startSize * Lerp(1.f, s.endSize, t);
    float alpha = 1.f;
    // Both fades are fractions of the life. With fadeIn 0.1 and fadeOut 0.2, opacity is half at t
    // = 0.05 and again at t = 0.9; where the two overlap, the lower value wins.
    if (s.fadeIn > 0.f && t < s.fadeIn) alpha = t / s.fadeIn;
    if (s.fadeOut > 0.f && t > 1.f - s.fadeOut) alpha = std::min(alpha, (1.f - t) / s.fadeOut);
    p.color = p.base;
    // Scales the palette's own alpha, so a 0.6 smoke colour at half fade shows 0.3.
    p.color.a = p.base.a * std::clamp(alpha, 0.f, 1.f);
  }
  // Done after the loop, since erasing inside it would invalidate the iteration.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
}

void ParticleEffect::OnUpdate(float dt) {
  // Written this way round so that NaN is rejected along with zero and negative times.
  if (!(dt > 0.f)) return;
  // Runs before emission, so particles born in this frame start at age zero, and runs without
  // emission too, so the remaining ones can finish.
  Simulate(dt);
  const ParticleSettings& s = settings;
  // The lower limit keeps a zero duration from stalling the loop below.
  const double cycle = std::max(0.01f, s.duration);
  double left = dt;
  // A long frame may cross several cycle ends; each restarts the burst.
  while (emitting_ && left > 0.0) {
    // A frame of 2.5 s over a looping one-second cycle is taken as steps of 1, 1 and 0.5, with two
    // new bursts.
    const double step = std::min(left, cycle - cycleTime_);
    cycleTime_ += step;
    left -= step;
    const bool ended = cycleTime_ >= cycle - 1e-9;
    // Counting from the cycle's start keeps the total exact however the
    // frames fall; the epsilon absorbs the rounding of summed frame times.
    const int due = static_cast<int>(std::floor(s.rate * (ended ? cycle : cycleTime_) + 1e-4));
    // At rate 14 with 0.1 s frames the totals due are 1, 2 and 4, so 1, 1 and 2 particles are
    // emitted.
    Emit(due - emittedInCycle_);
    emittedInCycle_ = due;
    if (!ended) continue;
    if (s.looping) {
      // The time left over from this frame carries on into the new cycle.
      cycleTime_ = 0;
      emittedInCycle_ = 0;
      Emit(s.burstCount);
    } else {
      // The cycle has run out by itself: the loop ends, and no stop event is logged.
      emitting_ = false;
    }
  }
}

}  // namespace engine
