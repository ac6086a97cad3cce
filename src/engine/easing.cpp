/*
 * Maps progress to eased progress with stateless functions, held together with their names in one
 * table that is indexed by the enum value. The curves themselves do not clamp t, so callers keep
 * it in 0 to 1. Both lookups check the index and fall back to a default instead of reading past
 * the table.
 */
#include "engine/easing.h"

#include <cmath>
#include <iterator>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kBack = 1.70158f;  // the usual overshoot, about 10 %
// About 2.595: each half of InOutBack covers half the range, so it needs a stronger pull to
// overshoot visibly.
constexpr float kBackInOut = kBack * 1.525f;

float Linear(float t) { return t; }
float InSine(float t) { return 1.f - std::cos(t * kPi / 2.f); }
float OutSine(float t) { return std::sin(t * kPi / 2.f); }
float InOutSine(float t) { return -(std::cos(kPi * t) - 1.f) / 2.f; }
float InQuad(float t) { return t * t; }
float OutQuad(float t) { return t * (2.f - t); }
// The InOut curves join two halves at t = 0.5, where both must give 0.5: here 2 * 0.25 on the left
// and 1 - 1 / 2 on the right.
float InOutQuad(float t) { return t < 0.5f ? 2.f * t * t : 1.f - std::pow(-2.f * t + 2.f, 2.f) / 2.f; }
float InCubic(float t) { return t * t * t; }
float OutCubic(float t) { return 1.f - std::pow(1.f - t, 3.f); }
float InOutCubic(float t) { return t < 0.5f ? 4.f * t * t * t : 1.f - std::pow(-2.f * t + 2.f, 3.f) / 2.f; }
float InQuart(float t) { return t * t * t * t; }
float OutQuart(float t) { return 1.f - std::pow(1.f - t, 4.f); }
float InOutQuart(float t) { return t < 0.5f ? 8.f * t * t * t * t : 1.f - std::pow(-2.f * t + 2.f, 4.f) / 2.f; }
float InQuint(float t) { return t * t * t * t * t; }
float OutQuint(float t) { return 1.f - std::pow(1.f - t, 5.f); }
float InOutQuint(float t) { return t < 0.5f ? 16.f * t * t * t * t * t : 1.f - std::pow(-2.f * t + 2.f, 5.f) / 2.f; }
// The power alone would give 2^-10, about 0.001, at t = 0; the test makes the start exactly 0.
// OutExpo pins its end for the same reason.
float InExpo(float t) { return t <= 0.f ? 0.f : std::pow(2.f, 10.f * t - 10.f); }
float OutExpo(float t) { return t >= 1.f ? 1.f : 1.f - std::pow(2.f, -10.f * t); }
float InOutExpo(float t) {
  if (t <= 0.f) return 0.f;
  if (t >= 1.f) return 1.f;
  return t < 0.5f ? std::pow(2.f, 20.f * t - 10.f) / 2.f : (2.f - std::pow(2.f, -20.f * t + 10.f)) / 2.f;
}
// Beyond t = 1 the root's argument turns negative and the result is NaN.
float InCirc(float t) { return 1.f - std::sqrt(1.f - t * t); }
float OutCirc(float t) { return std::sqrt(1.f - (t - 1.f) * (t - 1.f)); }
float InOutCirc(float t) {
  return t < 0.5f ? (1.f - std::sqrt(1.f - 4.f * t * t)) / 2.f
                  : (std::sqrt(1.f - std::pow(-2.f * t + 2.f, 2.f)) + 1.f) / 2.f;
}
// Dips below 0 before it rises: the lowest value is about -0.1, near t = 0.42.
float InBack(float t) { return (kBack + 1.f) * t * t * t - kBack * t * t; }
float OutBack(float t) {
  // u runs from -1 to 0, which makes this InBack mirrored: the peak of about 1.1 lies near t =
  // 0.58.
  const float u = t - 1.f;
  return 1.f + (kBack + 1.f) * u * u * u + kBack * u * u;
}
float InOutBack(float t) {
  return t < 0.5f ? (std::pow(2.f * t, 2.f) * ((kBackInOut + 1.f) * 2.f * t - kBackInOut)) / 2.f
                  : (std::pow(2.f * t - 2.f, 2.f) * ((kBackInOut + 1.f) * (t * 2.f - 2.f) + kBackInOut) + 2.f) / 2.f;
}
float InElastic(float t) {
  // The formula misses 0 slightly at the start (about -0.0005), so both ends are returned exactly.
  if (t <= 0.f || t >= 1.f) return t <= 0.f ? 0.f : 1.f;
  return -std::pow(2.f, 10.f * t - 10.f) * std::sin((t * 10.f - 10.75f) * (2.f * kPi / 3.f));
}
float OutElastic(float t) {
  if (t <= 0.f || t >= 1.f) return t <= 0.f ? 0.f : 1.f;
  return std::pow(2.f, -10.f * t) * std::sin((t * 10.f - 0.75f) * (2.f * kPi / 3.f)) + 1.f;
}
float InOutElastic(float t) {
  if (t <= 0.f || t >= 1.f) return t <= 0.f ? 0.f : 1.f;
  // One wobble lasts 4.5 / 20 = 0.225 of the progress; at t = 0.5 the sine is -1, so both halves
  // meet at 0.5.
  const float c = 2.f * kPi / 4.5f;
  return t < 0.5f ? -(std::pow(2.f, 20.f * t - 10.f) * std::sin((20.f * t - 11.125f) * c)) / 2.f
                  : (std::pow(2.f, -20.f * t + 10.f) * std::sin((20.f * t - 11.125f) * c)) / 2.f + 1.f;
}
// Four parabolas with one steepness, each shifted to its own lowest point. They meet at 1: the
// first arrives there at t = 1 / 2.75, and the second falls to 0.75 at t = 1.5 / 2.75 and climbs
// back to 1 at 2 / 2.75.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1.f / d) return n * t * t;
  if (t < 2.f / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
  if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}
float InBounce(float t) { return 1.f - OutBounce(1.f - t); }
float InOutBounce(float t) {
  return t < 0.5f ? (1.f - OutBounce(1.f - 2.f * t)) / 2.f : (1.f + OutBounce(2.f * t - 1.f)) / 2.f;
}

struct Entry {
  EaseFunction fn;
  const char* name;
};

// Rows must stand in the order of the Ease enumerators, because the enum value is the index.
constexpr Entry kTable[] = {
    {Linear, "Linear"},
    {InSine, "InSine"}, {OutSine, "OutSine"}, {InOutSine, "InOutSine"},
    {InQuad, "InQuad"}, {OutQuad, "OutQuad"}, {InOutQuad, "InOutQuad"},
    {InCubic, "InCubic"}, {OutCubic, "OutCubic"}, {InOutCubic, "InOutCubic"},
    {InQuart, "InQuart"}, {OutQuart, "OutQuart"}, {InOutQuart, "InOutQuart"},
    {InQuint, "InQuint"}, {OutQuint, "OutQuint"}, {InOutQuint, "InOutQuint"},
    {InExpo, "InExpo"}, {OutExpo, "OutExpo"}, {InOutExpo, "InOutExpo"},
    {InCirc, "InCirc"}, {OutCirc, "OutCirc"}, {InOutCirc, "InOutCirc"},
    {InBack, "InBack"}, {OutBack, "OutBack"}, {InOutBack, "InOutBack"},
    {InElastic, "InElastic"}, {OutElastic, "OutElastic"}, {InOutElastic, "InOutElastic"},
    {InBounce, "InBounce"}, {OutBounce, "OutBounce"}, {InOutBounce, "InOutBounce"},
};
// Catches a missing or extra row, but not two rows that are swapped.
static_assert(std::size(kTable) == static_cast<size_t>(Ease::Count));

}  // namespace

EaseFunction EaseFunctionFor(Ease ease) {
  const auto i = static_cast<size_t>(ease);
  // Ease::Count or a bad cast gets OutQuad, so the returned pointer can be called without a null
  // test.
  return i < std::size(kTable) ? kTable[i].fn : OutQuad;
}

const char* EaseName(Ease ease) {
  const auto i = static_cast<size_t>(ease);
  return i < std::size(kTable) ? kTable[i].name : "?";
}

}  // namespace engine
