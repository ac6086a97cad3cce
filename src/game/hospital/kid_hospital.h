#pragma once
// The kid's hospital room: seven treatments in a fixed order (injection,
// tweezer, cotton bud, cream, x-ray with the bones, bandage, medicine). Each
// tool comes in with a bounce and reports when its work is done. The x-ray
// fades through black to the x-ray picture and then to a board where the
// child puts the pieces of the cracked bone back, one after another. After
// the cream the room asks for one ad break; after the medicine the level is
// complete and the ambulance goes on to the car wash.
#include <functional>
#include <string>
#include <vector>

#include "engine/handle.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "game/hospital/hospital_room.h"
#include "engine/ui_image.h"

namespace game {

class KidHospital : public HospitalRoom {
  AC_COMPONENT(KidHospital)

 public:
  // All set by the scene, except boneCounter.
  engine::Ref<engine::GameObject> tweezer;
  std::vector<engine::Ref<engine::GameObject>> mirrors;  // the glass shards
  engine::Ref<engine::GameObject> cottonBud;
  std::vector<engine::Ref<engine::GameObject>> mirrorWounds;  // the cuts under them
  engine::Ref<engine::GameObject> Cream, faceWound;
  engine::Ref<engine::GameObject> xrayTool, xrayPoint;
  // Child 0: the scanning view (its child 0 the scanning effect); child 1:
  // the bone board.
  engine::Ref<engine::GameObject> xrayPanel;
  // The bone pieces, shown one at a time in this order.
  std::vector<engine::Ref<engine::GameObject>> bones;
  engine::Ref<engine::GameObject> boneDragIndicator;
  engine::Ref<engine::GameObject> bandage, bandagePoint;
  engine::Ref<engine::GameObject> medicine, medicinePoint;
  // Full screen, transparent at the start; the x-ray fades through it.
  engine::Ref<engine::Image> fadingLayer;
  // The bone piece shown now; -1 before the first.
  int boneCounter = -1;

  void InjectionCompleted();
  void TweezerCompleted();
  void CottonBudCompleted();
  void CreamCompleted();
  void BandageCompleted();
  void MedicineCompleted();
  // The x-ray tool has reached the leg: the screens and the bones follow.
  void DoXRayActivity();
  void ActiveNextBone();
  void XrayCompleted();

  void IntroduceInjection();
  void IntroduceTweezer();
  void IntroduceCottonBud();
  void IntroduceCream();
  void IntroduceXray();
  void IntroduceBandage();
  void IntroduceMedicine();

  void OnSceneStart() override;
  void DescribeFields(engine::Fields& f) override;

 private:
  engine::Routine InitializeScene();
  engine::Routine XrayRoutine();
  engine::Routine ShowLevelCompelete();
  // Brings the tool's holder to the front and bounces it in.
  void Introduce(engine::GameObject* tool, std::function<void()> armed);
  // Opens one target area and shows its point indicator.
  static void Arm(engine::GameObject* area);
  void FadeTo(float alpha, float seconds);
  std::string LevelEventName() const;
};

}  // namespace game
