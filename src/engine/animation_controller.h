#pragma once
// Named procedural animation states for bodies and figures ("startmoving",
// "stop", "braking", "girlwalking", ...). A state is a motion: a function of
// the seconds since the state began that returns an offset from the animated
// object's rest pose (see PoseLayer: channels that someone else changes, such
// as a tween moving the vehicle along x, keep that change as their rest).
//
// A looping state runs until another is played. A non-looping state ends
// after its duration, holds its last pose, and passes on to `next` if it has
// one. Transitions switch on bool parameters, optionally only once the
// current state has ended ("stop" goes on to "idle" when "cangotoidle").
//
// The controller runs on scaled time while it is enabled; a disabled
// controller leaves the object where it is. State changes are logged as
// {"kind":"animation","object":name,"state":state}.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/animation_controller_pose.h"
#include "engine/object.h"

namespace engine {

struct AnimationState {
  std::string name;
  // Seconds since the state began -> offset; null stands still at the rest pose.
  std::function<PoseOffset(float)> motion;
  bool loop = true;
  float duration = 1.f;  // when a non-looping state ends
  std::string next;      // non-looping: played when it ends; empty: hold the last pose
};

struct AnimationTransition {
  std::string from;  // empty: from any other state
  std::string to;
  std::string parameter;
  bool value = true;
  bool atEnd = false;  // wait until the `from` state has ended
};

class AnimationController : public Component {
  AC_COMPONENT(AnimationController)

 public:
  // Played when the scene starts, unless something was played before.
  std::string defaultState;

  // Replaces a state of the same name.
  void AddState(AnimationState state);
  bool HasState(const std::string& name) const;
  void AddTransition(AnimationTransition transition);
  // Declares a bool parameter; SetBool on an undeclared name is logged and ignored.
  void AddBool(const std::string& name, bool initial = false);

  // Starts `name` from its beginning, unless it is already the current state,
  // which then just goes on. An unknown name is logged; the current state
  // goes on. While the controller is disabled the state is set and runs once
  // it is enabled again.
  void Play(const std::string& name);
  const std::string& currentState() const { return current_; }
  float stateTime() const { return t_; }
  // True once a non-looping current state has run its duration.
  bool stateEnded() const;

  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;  // false for an undeclared name

  // The object that moves; by default the controller's own object. A vehicle
  // whose root the scene tweens across the screen animates its body instead.
  void SetTarget(GameObject* object);
  // The animated object; null once a target that was set is gone.
  GameObject* Animated() const;

  // Puts the animated object back at its rest pose and stops the state.
  void ResetPose();

  void DescribeFields(Fields& f) override { f.Add("target", target_, true); }
  void OnSceneStart() override;
  void OnUpdate(float dt) override;

 private:
  const AnimationState* Find(const std::string& name) const;
  void Enter(const std::string& name, float startTime);
  bool TryTransition();
  void ApplyPose();

  Ref<GameObject> target_;
  bool hasTarget_ = false;
  std::vector<AnimationState> states_;
  std::vector<AnimationTransition> transitions_;
  std::map<std::string, bool> bools_;
  std::string current_;
  float t_ = 0;
  bool played_ = false;
  PoseLayer layer_;
};

}  // namespace engine
