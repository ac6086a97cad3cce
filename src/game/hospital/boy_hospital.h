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

namespace game {

class BoyHospital : public engine::Component {
  AC_COMPONENT(BoyHospital)

 public:
  // All set by the scene.
  engine::Ref<engine::GameObject> bgSet1, bgSet2;
  engine::Ref<engine::GameObject> faceExpression;
  std::string sadExp, happyExp, shockingSp;  // face sprites
  engine::Ref<engine::GameObject> injection, injectionDragInd, injectionPointInd, injectionPoint;
  engine::Ref<engine::GameObject> thermometer, thermometerPoint;
  engine::Ref<engine::GameObject> icePack, icePackPoint;
  engine::Ref<engine::GameObject> cottonBud, cottonWoundPoint;
  engine::Ref<engine::GameObject> Cream, faceWound;
  engine::Ref<engine::GameObject> bandage, bandagePoint;
  engine::Ref<engine::GameObject> drip, dripPoint;

  void ChangeToShockExpression();
  void ChangeToSadExpression();
  void ChangeToHappyExpression();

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

  // The sprite the face shows now.
  const std::string& CurrentFace() const;

  void OnSceneStart() override;
  void DescribeFields(engine::Fields& f) override;

 private:
  engine::Routine InitializeScene();
  engine::Routine ShowLevelCompelete();
  engine::Routine ShowerPartyPoppers();
  void SetFace(const std::string& sprite);
  // Shows the tool's holder with a bounce; when it settles the tool invites
  // the drag and its target opens and shows `indicator`.
  void Introduce(engine::GameObject* tool, engine::GameObject* area, engine::GameObject* indicator);
  // The shared opening of every completion: celebrate, hide the holder.
  // Each step is logged as {"kind":"treatment","step":"InjectionCompleted"}.
  void Celebrate(engine::GameObject* tool, const char* step);
  std::string LevelEventName() const;
};

}  // namespace game
