#pragma once
// The game clock: unscaled and scaled time, one global time scale and the
// fixed-step accumulator of the physics step.

namespace engine {

class Clock {
 public:
  static constexpr float kFixedStep = 0.02f;
  static constexpr int kMaxStepsPerFrame = 8;

  // Starts a frame of `unscaledDt` seconds and returns how many fixed steps it
  // owes. Beyond the cap, owed time is dropped so a long stall cannot snowball.
  int BeginFrame(float unscaledDt);

  float timeScale() const { return timeScale_; }
  void SetTimeScale(float scale);
  float deltaTime() const { return delta_; }
  float unscaledDeltaTime() const { return unscaledDelta_; }
  double time() const { return time_; }                  // scaled seconds since start
  double unscaledTime() const { return unscaledTime_; }  // real seconds since start
  long frameCount() const { return frames_; }

 private:
  float timeScale_ = 1.f;
  float delta_ = 0.f;
  float unscaledDelta_ = 0.f;
  double time_ = 0.0;
  double unscaledTime_ = 0.0;
  double accumulator_ = 0.0;
  long frames_ = 0;
};

}  // namespace engine
