/*
 * Builds animation states whose motions are pure functions of time, with height and facing copied
 * into each lambda. Make picks a builder by name, while AddVehicleStates and AddPersonStates
 * measure the animated object, fill a controller with a fixed set of states and choose its
 * default. The motions keep no state of their own, so everything that changes over time comes from
 * the seconds the controller passes in.
 */
#include "engine/animation_controller_motions.h"

#include <algorithm>
#include <cmath>

#include "engine/object.h"

namespace engine {
namespace motions {
namespace {

constexpr float kTwoPi = 6.28318530717958647692f;
constexpr float kPi = kTwoPi / 2;

float Wave(float t, float period) { return std::sin(kTwoPi * t / period); }
// 0 -> 1 -> 0 once per period, smooth at both ends.
float Hump(float t, float period) { return 0.5f * (1.f - std::cos(kTwoPi * t / period)); }

// The driving bounce: the body rides up and down on its springs and rocks a
// little, in a rhythm that reads as "rolling" at any speed of the scroll.
PoseOffset Bounce(float t, float height, float facing, float ramp) {
  // The bob's period is half the rock's, so the body rises twice for each full rock. A body 3
  // units high rises at most 0.036 units and tilts at most 0.6 degrees.
  PoseOffset off;
  off.position.y = 0.012f * height * Hump(t, 0.32f) * ramp;
  off.rotation.z = facing * 0.6f * Wave(t, 0.64f) * ramp;
  return off;
}

}  // namespace

AnimationState StartMoving(std::string name, float height, float facing) {
  return {.name = std::move(name), .motion = [height, facing](float t) {
            // The bounce fades in while the pull-away lean fades out.
            PoseOffset off = Bounce(t, height, facing, std::min(t / 0.3f, 1.f));
            // The lean peaks at 3 degrees after 0.25 s and is gone at 0.5 s. The min holds the
            // sine's argument at pi from then on, so the lean does not come back although the
            // state loops.
            off.rotation.z += facing * 3.f * std::sin(std::min(t / 0.5f, 1.f) * kPi);
            return off;
          },
          .loop = true};
}

AnimationState Driving(std::string name, float height, float facing) {
  return {.name = std::move(name),
          .motion = [height, facing](float t) { return Bounce(t, height, facing, 1.f); },
          .loop = true};
}

AnimationState Stopping(std::string name, float height, float facing) {
  constexpr float kDuration = 0.6f;
  return {.name = std::move(name), .motion = [height, facing](float t) {
            const float u = std::clamp(t / kDuration, 0.f, 1.f);
            // Dips, rocks back a little past rest, and ends exactly at rest.
            PoseOffset off;
            // The sine of a full turn is not exactly zero in floats, so the end returns an
            // untouched offset.
            if (u >= 1.f) return off;
            // The shrinking factor makes the first swing the larger: 3 degrees nose down at 0.15 s
            // (u = 0.25), then 1 degree nose up at 0.45 s (u = 0.75).
            off.rotation.z = -facing * 4.f * std::sin(kTwoPi * u) * (1.f - u);
            off.position.y = -0.015f * height * std::sin(kPi * u);
            return off;
          },
          .loop = false, .duration = kDuration};
}

AnimationState Braking(std::string name, float height, float facing) {
  constexpr float kDuration = 0.9f;
  return {.name = std::move(name), .motion = [height, facing](float t) {
            const float u = std::clamp(t / kDuration, 0.f, 1.f);
            const float fade = 1.f - u;
            PoseOffset off;
            if (u >= 1.f) return off;
            // One and a half waves under a linear fade: 5 degrees nose down at 0.15 s, 3 degrees
            // up at 0.45 s, 1 degree down at 0.75 s.
            off.rotation.z = -facing * 6.f * std::sin(kTwoPi * 1.5f * u) * fade;
            off.position.y = -0.02f * height * std::sin(kPi * u);
            // Twelve shakes in 0.9 s, one every 0.075 s, fading out with the rocking.
            off.position.x = 0.01f * height * std::sin(kTwoPi * 12.f * u) * fade;
            return off;
          },
          .loop = false, .duration = kDuration};
}

// The rumble is purely vertical, so facing has no effect; the parameter keeps the signature in
// line with the other builders.
AnimationState Idle(std::string name, float height, float /*facing*/) {
  return {.name = std::move(name), .motion = [height](float t) {
            PoseOffset off;
            off.position.y = 0.004f * height * Wave(t, 0.2f);
            return off;
          },
          .loop = true};
}

AnimationState Walking(std::string name, float height, float facing) {
  constexpr float kStride = 0.5f;
  return {.name = std::move(name), .motion = [height, facing](float t) {
            PoseOffset off;
            // Up on every step, two steps a stride; the body sways with the stride.
            off.position.y = 0.03f * height * std::abs(std::sin(kTwoPi * t / kStride));
            off.rotation.z = facing * 3.f * Wave(t, kStride);
            return off;
          },
          .loop = true};
}

AnimationState Falling(std::string name, float height, float facing) {
  constexpr float kDuration = 0.6f;
  return {.name = std::move(name), .motion = [height, facing](float t) {
            const float u = std::clamp(t / kDuration, 0.f, 1.f);
            // Halfway through, at 0.3 s, e is 0.25 and the figure has tipped only 22.5 of its 90
            // degrees.
            const float e = u * u;  // slow to tip, fast to land
            PoseOffset off;
            off.rotation.z = -facing * 90.f * e;
            // Lying down, the centre sits lower: half the height less half the (assumed) width.
            off.position.y = -0.3f * height * e;
            return off;
          },
          .loop = false, .duration = kDuration};
}

std::optional<AnimationState> Make(std::string_view motion, std::string name, float height, float facing) {
  if (motion == "startmoving") return StartMoving(std::move(name), height, facing);
  if (motion == "driving") return Driving(std::move(name), height, facing);
  if (motion == "stop" || motion == "stopping") return Stopping(std::move(name), height, facing);
  if (motion == "braking") return Braking(std::move(name), height, facing);
  if (motion == "idle") return Idle(std::move(name), height, facing);
  if (motion == "walking") return Walking(std::move(name), height, facing);
  if (motion == "falling") return Falling(std::move(name), height, facing);
  return std::nullopt;
}

// Lists the motion names Make accepts, both spellings of the stop included; a motion added there
// has to be added here by hand.
const std::vector<std::string>& Names() {
  static const std::vector<std::string> names{"startmoving", "driving", "stop",    "stopping",
                                              "braking",     "idle",    "walking", "falling"};
  return names;
}

float HeightOf(const GameObject& object) {
  // Only the object's own scale counts, because the offset is added to a local position, measured
  // in the parent's units. A flipped, negative scale still gives a positive height.
  const float h = std::abs(object.size.y * object.localScale.y);
  return h > 0.f ? h : 1.f;
}

float FacingOf(const GameObject& object) { return object.LossyScale().x < 0.f ? -1.f : 1.f; }

}  // namespace motions

void AddVehicleStates(AnimationController& controller, GameObject* body) {
  // The target has to be set before measuring, or the sizes would come from the wrong object. A
  // null body leaves the controller's present target in place.
  if (body) controller.SetTarget(body);
  const GameObject* moved = controller.Animated();
  if (!moved) return;
  // The motions copy these values, so a body resized or mirrored later needs its states added
  // again.
  const float h = motions::HeightOf(*moved);
  const float f = motions::FacingOf(*moved);
  controller.AddState(motions::StartMoving("startmoving", h, f));
  controller.AddState(motions::Stopping("stop", h, f));
  controller.AddState(motions::Braking("braking", h, f));
  controller.AddState(motions::Idle("idle", h, f));
  controller.AddBool("cangotoidle", false);
  // If the parameter is still false when "stop" ends at 0.6 s, the vehicle stays at rest until it
  // turns true.
  controller.AddTransition({.from = "stop", .to = "idle", .parameter = "cangotoidle", .value = true, .atEnd = true});
  controller.defaultState = "idle";
}

void AddPersonStates(AnimationController& controller, const std::string& walkName, const std::string& fallName,
                     GameObject* body) {
  if (body) controller.SetTarget(body);
  const GameObject* moved = controller.Animated();
  if (!moved) return;
  const float h = motions::HeightOf(*moved);
  const float f = motions::FacingOf(*moved);
  // No transition joins the two states here; the fall starts when something plays it by name.
  controller.AddState(motions::Walking(walkName, h, f));
  controller.AddState(motions::Falling(fallName, h, f));
  controller.defaultState = walkName;
}

}  // namespace engine
