#include "engine/clock.h"

#include <cmath>
#include <string>

#include "engine/log.h"

namespace engine {

int Clock::BeginFrame(float unscaledDt) {
  if (!std::isfinite(unscaledDt) || unscaledDt < 0.f) {
    Log::Line("Clock: ignoring a frame time of " + std::to_string(unscaledDt));
    unscaledDt = 0.f;
  }
  ++frames_;
  unscaledDelta_ = unscaledDt;
  delta_ = unscaledDt * timeScale_;
  unscaledTime_ += unscaledDt;
  time_ += delta_;
  accumulator_ += delta_;
  // A tiny epsilon so that 0.02 s frames give exactly one step each despite
  // rounding in the running sum.
  int steps = static_cast<int>(std::floor((accumulator_ + 1e-9) / kFixedStep));
  if (steps > kMaxStepsPerFrame) {
    steps = kMaxStepsPerFrame;
    accumulator_ = 0.0;
  } else {
    accumulator_ -= steps * static_cast<double>(kFixedStep);
    if (accumulator_ < 0.0) accumulator_ = 0.0;
  }
  return steps;
}

void Clock::SetTimeScale(float scale) {
  if (!std::isfinite(scale) || scale < 0.f) {
    Log::Line("Clock: ignoring a time scale of " + std::to_string(scale));
    return;
  }
  timeScale_ = scale;
}

}  // namespace engine
