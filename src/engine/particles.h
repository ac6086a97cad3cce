#pragma once
// Small particle effects: celebration bursts (confetti, party poppers, stars,
// sparkles), exhaust smoke, water spray and soap bubbles. Each effect
// simulates its own particles on scaled time (the pause panel freezes them)
// and the renderer draws Particles() as given; the tests read the same list.
//
// Units: particle positions are in the effect object's local space, in its
// local units (world units for an effect in the world, canvas units for one on
// the canvas), relative to the object's origin. The built-in settings are
// made for world units; an effect on the canvas sets `settings.unit` to the
// canvas units per world unit and every length, speed and acceleration scales
// with it.
//
// Randomness comes from the effect's own generator, seeded once from the
// engine's, so a run is the same for a seed however many particles other
// effects made. At most `maxParticles` live at once; extra emissions are
// dropped.
#include <cstdint>
#include <random>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"

namespace engine {

enum class ParticleKind { Confetti, PartyPopper, Smoke, Sparkles, Water, Bubbles, Stars };

const char* ParticleKindName(ParticleKind kind);

struct ParticleSettings {
  int burstCount = 0;     // particles at the start of each cycle
  float rate = 0;         // particles per second while emitting
  float duration = 1.f;   // seconds of one emission cycle
  bool looping = false;   // cycles repeat until Stop()
  float lifeMin = 1.f, lifeMax = 1.f;   // seconds
  float speedMin = 1.f, speedMax = 1.f; // units per second
  float angle = 90.f;     // direction of emission in degrees, 0 = +x, 90 = up
  float spread = 360.f;   // full width of the emission cone, degrees
  float spawnRadius = 0;  // particles start anywhere within this circle
  Vec2 gravity{0, -9.8f}; // units per second squared
  float drag = 0;         // share of the speed lost per second
  float sizeMin = 0.1f, sizeMax = 0.1f;  // size at birth, units
  float endSize = 1.f;    // size at death, as a factor of the size at birth
  float spinMin = 0, spinMax = 0;        // degrees per second, either way
  float wobble = 0;       // sideways sway, units per second (bubbles)
  float fadeIn = 0;       // share of the life spent fading in
  float fadeOut = 0.3f;   // share of the life spent fading out
  std::vector<Color> palette{Color{}};  // each particle takes one at random
  float unit = 1.f;       // multiplies every length, speed and acceleration above
};

// The look of each kind, in the game's bright palette.
ParticleSettings DefaultParticleSettings(ParticleKind kind);

struct Particle {
  // What the renderer draws.
  Vec2 position;      // local to the effect's object
  float size = 0;     // edge length or diameter, local units
  float rotation = 0; // degrees
  Color color;        // alpha includes the fade
  // Simulation state.
  Vec2 velocity;
  float spin = 0;
  float age = 0;
  float life = 1;
  float startSize = 0;
  float wobblePhase = 0;
  Color base;
};

class ParticleEffect : public Component {
  AC_COMPONENT(ParticleEffect)

 public:
  explicit ParticleEffect(ParticleKind kind = ParticleKind::Confetti);

  // Loads the kind's settings (tuning done before is lost).
  void SetKind(ParticleKind kind);
  ParticleKind kind() const { return kind_; }

  ParticleSettings settings;
  // Plays when the scene starts and whenever the object becomes active again.
  bool playOnAwake = false;
  size_t maxParticles = 200;

  // Starts emitting from the start of a cycle (again, if it was playing);
  // particles already alive carry on. An inactive effect logs and stays still.
  void Play();
  // Stops emitting; the particles alive fade out over their remaining life.
  void Stop();
  // Stops and removes every particle at once.
  void Clear();
  bool isEmitting() const { return emitting_; }
  // Emitting, or particles still alive.
  bool isPlaying() const { return emitting_ || !particles_.empty(); }

  const std::vector<Particle>& Particles() const { return particles_; }

  void OnCreated() override;
  void OnSceneStart() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnUpdate(float dt) override;

 private:
  void Seed();
  void Emit(int count);
  void Simulate(float dt);
  float Range(float lo, float hi);

  ParticleKind kind_ = ParticleKind::Confetti;
  std::mt19937 rng_;
  bool seeded_ = false;
  bool started_ = false;
  bool emitting_ = false;
  double cycleTime_ = 0;   // seconds into the current emission cycle
  int emittedInCycle_ = 0; // particles the rate has made this cycle
  std::vector<Particle> particles_;
};

}  // namespace engine
