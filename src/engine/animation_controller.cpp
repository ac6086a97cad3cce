/*
 * Runs one named state at a time: OnUpdate advances the state's clock, lets TryTransition follow
 * the changes that are due, then has ApplyPose pass the motion's offset to the pose layer. Play
 * and TryTransition both switch through Enter, which sets the clock and logs the change. States
 * are looked up by name at each use, because AddState may move the elements of the vector.
 */
#include "engine/animation_controller.h"

#include <algorithm>

#include "engine/log.h"

namespace engine {
namespace {
// A chain of zero-time hops (A ends -> B whose condition already holds -> C)
// resolves within one frame, but a cycle of them cannot hang the frame.
constexpr int kMaxHopsPerFrame = 4;
}  // namespace

void AnimationController::AddState(AnimationState state) {
  for (auto& s : states_)
    if (s.name == state.name) {
      s = std::move(state);
      return;
    }
  states_.push_back(std::move(state));
}

bool AnimationController::HasState(const std::string& name) const { return Find(name) != nullptr; }

void AnimationController::AddTransition(AnimationTransition transition) {
  transitions_.push_back(std::move(transition));
}

void AnimationController::AddBool(const std::string& name, bool initial) { bools_[name] = initial; }

const AnimationState* AnimationController::Find(const std::string& name) const {
  for (const auto& s : states_)
    if (s.name == name) return &s;
  return nullptr;
}

void AnimationController::SetTarget(GameObject* object) {
  // The old object must be restored before the layer forgets, as the captured rest pose belongs to
  // that object and means nothing for the new one.
  if (GameObject* old = Animated(); old && old != object) layer_.Restore(*old);
  layer_.Forget();
  target_ = object;
  hasTarget_ = object != nullptr;
}

GameObject* AnimationController::Animated() const { return hasTarget_ ? target_.Get() : gameObject(); }

void AnimationController::Play(const std::string& name) {
  if (!Find(name)) {
    Log::Line("AnimationController on '" + gameObject()->name + "': no state named '" + name + "'");
    return;
  }
  // Set only for a known name, so a failed Play still lets the default state start with the scene.
  played_ = true;
  if (name == current_) return;
  Enter(name, 0);
}

void AnimationController::Enter(const std::string& name, float startTime) {
  current_ = name;
  t_ = std::max(0.f, startTime);
  Log::Event({{"kind", "animation"}, {"object", gameObject()->name}, {"state", name}});
}

bool AnimationController::stateEnded() const {
  const AnimationState* s = Find(current_);
  return s && !s->loop && t_ >= s->duration;
}

void AnimationController::SetBool(const std::string& name, bool value) {
  auto it = bools_.find(name);
  if (it == bools_.end()) {
    Log::Line("AnimationController on '" + gameObject()->name + "': no parameter named '" + name + "'");
    return;
  }
  it->second = value;
}

bool AnimationController::GetBool(const std::string& name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

void AnimationController::ResetPose() {
  if (GameObject* o = Animated()) layer_.Restore(*o);
  layer_.Forget();
  current_.clear();
  t_ = 0;
}

void AnimationController::OnSceneStart() {
  if (!played_ && !defaultState.empty()) Play(defaultState);
}

bool AnimationController::TryTransition() {
  const AnimationState* s = Find(current_);
  if (!s) return false;
  const bool ended = !s->loop && t_ >= s->duration;
  // Time past the end carries over: a 0.6 s state found at 0.65 s hands 0.05 s to its follower.
  const float leftover = ended ? t_ - s->duration : 0.f;
  // The first match in the order of adding wins, and the state's own `next` is tried only after
  // these.
  for (const auto& tr : transitions_) {
    if (!tr.from.empty() && tr.from != current_) continue;
    if (tr.to == current_ || !Find(tr.to)) continue;
    if (GetBool(tr.parameter) != tr.value) continue;
    if (tr.atEnd && !ended) continue;
    Enter(tr.to, tr.atEnd ? leftover : 0.f);
    return true;
  }
  if (ended && !s->next.empty() && s->next != current_ && Find(s->next)) {
    Enter(s->next, leftover);
    return true;
  }
  return false;
}

void AnimationController::ApplyPose() {
  GameObject* o = Animated();
  const AnimationState* s = Find(current_);
  if (!o || !s) return;
  // A looping motion gets the unwrapped time, so it can have a one-time opening; a finished one is
  // held at its last pose.
  const float t = s->loop ? t_ : std::min(t_, s->duration);
  layer_.Apply(*o, s->motion ? s->motion(t) : PoseOffset{});
}

void AnimationController::OnUpdate(float dt) {
  if (current_.empty()) return;
  // The clock moves first and the pose is written last, so a state that ends in this frame already
  // shows its follower.
  t_ += dt;
  for (int hop = 0; hop < kMaxHopsPerFrame && TryTransition(); ++hop) {
  }
  ApplyPose();
}

}  // namespace engine
