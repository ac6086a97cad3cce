#pragma once
// Easing curves: pure functions from progress t in [0, 1] to eased progress,
// looked up by enum in one table. Back curves overshoot (out-back ends above 1
// before settling), elastic and bounce ones wobble.
#include <cstdint>

namespace engine {

enum class Ease : uint8_t {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
  Count
};

using EaseFunction = float (*)(float);

EaseFunction EaseFunctionFor(Ease ease);
inline float Evaluate(Ease ease, float t) { return EaseFunctionFor(ease)(t); }
const char* EaseName(Ease ease);

}  // namespace engine
