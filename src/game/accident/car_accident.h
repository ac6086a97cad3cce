#pragma once
// The third level's accident ("CarAccident"): a car brakes too late and runs
// into a second car; the boy falls out. The child drags the smashed car
// aside, carries the boy to the safe spot, drags the second car aside, sets
// up the barriers, calls the ambulance, drives it to the boy and on to the
// boy's hospital room.
#include <string>
#include <vector>

#include "game/accident/accident_controller.h"

namespace game {

class CarAccident : public AccidentController {
  AC_COMPONENT(CarAccident)

 public:
  CarAccident();

  engine::Ref<engine::GameObject> bodyFallingOut;
  engine::Ref<engine::GameObject> car2;
  engine::Ref<engine::Image> car2Body;
  engine::Ref<engine::ParticleEffect> explosion2;
  engine::Ref<engine::GameObject> car2Pos, car2UpPosition;
  std::string car2SmashedSp;
  std::vector<std::string> car2CrumpleSp;
  engine::Ref<engine::GameObject> car2DragInd;

  void CarReachedBrakingPoint() override;
  void CarCollidedWithGirl() override;
  void CarDragged() override;
  void PatientDragged() override;
  void Car2Dragged();
  void ActiveDragablePatient();

  void DescribeFields(engine::Fields& f) override;

 private:
  bool crashed_ = false;
};

}  // namespace game
