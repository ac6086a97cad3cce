#include "engine/hint_animation.h"

#include <cmath>

namespace engine {
namespace {
constexpr float kTwoPi = 6.28318530717958647692f;
}

HintAnimation::HintAnimation(HintKind kind) { SetKind(kind); }

void HintAnimation::SetKind(HintKind kind) {
  if (layer_.captured() && gameObject()) layer_.Restore(*gameObject());
  kind_ = kind;
  layer_ = PoseLayer(kind == HintKind::Pulse ? kPoseScale : kPoseRotation);
  period = kind == HintKind::Pulse ? 1.f : 0.8f;
  amount = kind == HintKind::Pulse ? 0.12f : 8.f;
  t_ = 0;
}

PoseOffset HintAnimation::OffsetAt(float t) const {
  PoseOffset off;
  const float phase = period > 0.f ? kTwoPi * t / period : 0.f;
  if (kind_ == HintKind::Pulse) {
    // Starts and ends each beat at the rest scale, peaks half way.
    const float s = 1.f + amount * 0.5f * (1.f - std::cos(phase));
    off.scale = {s, s, 1};
  } else {
    off.rotation.z = amount * std::sin(phase);
  }
  return off;
}

void HintAnimation::StopAndReset() {
  SetEnabled(false);
  if (GameObject* o = gameObject()) layer_.Restore(*o);
  t_ = 0;
}

void HintAnimation::OnUpdate(float dt) {
  t_ += dt;
  // Keeps the float phase precise on a hint that runs all scene long.
  if (period > 0.f && t_ > 1000.f * period) t_ = std::fmod(t_, period);
  layer_.Apply(*gameObject(), OffsetAt(t_));
}

}  // namespace engine
