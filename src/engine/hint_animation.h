#pragma once
// The idle motion that invites a child to drag a tool: a pulse (scale 1 ->
// 1.12 -> 1 about once a second) or a wiggle (a turn of +-8 degrees about z,
// 0.8 s a swing). It runs on scaled time, so the pause panel holds it.
//
// Put it on the tool itself, not on the tool's holder: the scene bounces the
// holder's scale with tweens and the two would otherwise overwrite each other.
// The hint writes only its own channel (scale for a pulse, rotation for a
// wiggle) as an offset from the rest pose it captured when it started; if
// something else sets that channel meanwhile, the new value becomes the rest.
//
// On/off is the component's enabled flag. Off freezes the pose where it is;
// StopAndReset() also puts the rest pose back (a touch on a tool does that,
// the soap only switches off).
#include "engine/animation_controller_pose.h"
#include "engine/object.h"

namespace engine {

enum class HintKind { Pulse, Wiggle };

class HintAnimation : public Component {
  AC_COMPONENT(HintAnimation)

 public:
  explicit HintAnimation(HintKind kind = HintKind::Pulse);

  // Sets the kind with its usual period and amount.
  void SetKind(HintKind kind);
  HintKind kind() const { return kind_; }
  float period = 1.f;    // seconds for one pulse or one full swing
  float amount = 0.12f;  // pulse: extra scale at the peak; wiggle: degrees each way

  void SetOn(bool on) { SetEnabled(on); }
  bool isOn() const { return enabled(); }
  // Off, back to the rest pose and to the start of the motion.
  void StopAndReset();
  // The offset the hint applies at `t` seconds into its motion.
  PoseOffset OffsetAt(float t) const;

  void OnUpdate(float dt) override;

 private:
  HintKind kind_ = HintKind::Pulse;
  float t_ = 0;
  PoseLayer layer_{kPoseScale};
};

}  // namespace engine
