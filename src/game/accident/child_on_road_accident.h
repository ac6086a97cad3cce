#pragma once
// The first and second levels' accidents: a child walks onto the road as the
// car brakes, is hit and falls; there is no second car, so the barriers
// follow the carry to the safe spot. GirlAccident and KidAccident tell the
// same story; they differ in the numbers of their Profile and in how the kid
// scene arrives at the hospital.
#include "engine/animation_controller.h"
#include "game/accident/accident_controller.h"

namespace game {

class ChildOnRoadAccident : public AccidentController {
 public:
  // The walking child; its first child carries the animation controller with
  // the states "girlwalking" and "girlfalling".
  engine::Ref<engine::GameObject> character;

  void CarReachedBrakingPoint() override;
  void CarCollidedWithGirl() override;
  void StartBarriersProcess() override;
  void CarDragged() override;
  void PatientDragged() override;
  // Starts MoveToNextScene.
  void LoadTargetScene();

  void DescribeFields(engine::Fields& f) override;

 protected:
  using AccidentController::AccidentController;
  void BeforeParking() override;
  engine::AnimationController* CharacterAnimator() const;

 private:
  bool crashed_ = false;
};

}  // namespace game
