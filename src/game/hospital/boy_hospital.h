#pragma once
// The boy's hospital room: seven treatments, always in the same order
// (injection, thermometer, ice pack, cotton bud, cream, bandage, drip). Each
// tool comes in with a bounce, the tool reports when its work is done, the
// room celebrates and brings the next one. After the drip the level is
// complete and the ambulance goes on to the car wash.
#include <string>

#include "engine/handle.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "game/hospital/hospital_room.h"

namespace game {

class BoyHospital : public HospitalRoom {
  AC_COMPONENT(BoyHospital)

 public:
  // All set by the scene, as the room's shared ones.
  engine::Ref<engine::GameObject> thermometer, thermometerPoint;
  engine::Ref<engine::GameObject> icePack, icePackPoint;
  engine::Ref<engine::GameObject> cottonBud, cottonWoundPoint;
  engine::Ref<engine::GameObject> Cream, faceWound;
  engine::Ref<engine::GameObject> bandage, bandagePoint;
  engine::Ref<engine::GameObject> drip, dripPoint;

  void InjectionCompleted();
  void ThermometerCompleted();
  void IcePackCompleted();
  void CottonBudCompleted();
  void CreamCompleted();
  void BandageCompleted();
  void DripCompleted();

  void IntroduceInjection();
  void IntroduceThermometer();
  void IntroduceIcePack();
  void IntroduceCottonBud();
  void IntroduceCream();
  void IntroduceBandage();
  void IntroduceDrip();

  void OnSceneStart() override;
  void DescribeFields(engine::Fields& f) override;

 private:
  engine::Routine InitializeScene();
  engine::Routine ShowLevelCompelete();
  // Brings in the tool; once it settles `area` opens and `indicator` shows.
  void Introduce(engine::GameObject* tool, engine::GameObject* area, engine::GameObject* indicator);
  std::string LevelEventName() const;
};

}  // namespace game
