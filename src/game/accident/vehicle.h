#pragma once
// What makes a vehicle look as if it drives: spinning tyres, the body's
// driving and stopping motions on the animation controller of the same
// object, and two smoke emitters. It never moves the vehicle across the
// screen; scenes tween it or scroll the road behind it.
//
// A vehicle keeps driving from a Move... call until StopVehicle or StopTyres.
// The spin tweens belong to the tyres and end with them (and so with the
// scene).
#include <vector>

#include "engine/animation_controller.h"
#include "engine/handle.h"
#include "engine/object.h"
#include "engine/particles.h"

namespace game {

class Vehicle : public engine::Component {
  AC_COMPONENT(Vehicle)

 public:
  // The speeds callers pass: a held drive button, and the short automatic moves.
  static constexpr float kHeldSpeed = 0.5f;
  static constexpr float kShortMoveSpeed = 0.3f;
  // Seconds of one spin loop at speed 1. The loop turns the tyre by 270
  // degrees (forward clockwise, backward the other way), whatever angle it
  // starts from; at 10 ms a loop the picture would turn 450 degrees a frame, which
  // a screen at 60 frames a second shows standing still or running backwards,
  // so one loop lasts long enough for the turn to be seen. `speed` keeps its
  // meaning: a factor on this time, larger is slower.
  static constexpr float kSpinLoopSeconds = 0.75f;
  static constexpr float kSpinAngle = 270.f;

  engine::Ref<engine::GameObject> body;
  std::vector<engine::Ref<engine::GameObject>> tyres;  // 0 front, 1 rear
  engine::Ref<engine::ParticleEffect> smoke;
  engine::Ref<engine::ParticleEffect> skidSmoke;  // the accident car's; an ambulance has none

  void RotateTyresForward() { RotateTyresForward(1.f); }
  void RotateTyresForward(float speed) { Spin(-kSpinAngle, speed); }
  void RotateTyresBackward(float speed) { Spin(kSpinAngle, speed); }
  // The tyres keep the angle they have reached.
  void StopTyres();

  void MoveInForwardDirection();
  void MoveInForwardDirection(float speed);
  // Only the tyres change direction; the body goes on with what it plays.
  void MoveInReverseDirection(float speed);
  void StopVehicle(bool goToIdleAnim);

  // True while any tyre has a spin running.
  bool TyresSpinning() const;
  // The animation controller on this object, if the scene gave it one.
  engine::AnimationController* Animator() const;

  void DescribeFields(engine::Fields& f) override;

 private:
  // `turn`: degrees a loop, negative forward.
  void Spin(float turn, float speed);
  void PlayBody(const char* state, bool enable);
};

}  // namespace game
