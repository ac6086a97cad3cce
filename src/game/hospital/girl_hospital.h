#pragma once
// The girl's hospital room, the end of the first level: eight treatments in
// a fixed order (injection, oxygen mask, heart-beat monitor, blood-pressure
// apparatus, tweezer for the two glass shards, cotton bud for the two wounds
// under them, cream, and a bandage whose design the child picks on a panel).
// Each tool comes in with a bounce, the room celebrates when it reports, and
// after the bandage the room itself opens the level-complete dialog. No ad
// break interrupts the treatment.
#include <functional>
#include <string>
#include <vector>

#include "engine/handle.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "game/hospital/hospital_room.h"

namespace game {

class GirlHospital : public HospitalRoom {
  AC_COMPONENT(GirlHospital)

 public:
  // How long the healed girl's celebration plays before the trophy comes.
  static constexpr float kHealedSeconds = 3.f;

  // All set by the scene.
  engine::Ref<engine::GameObject> oxygenMask, oxygenDragInd, oxygenPoint;
  engine::Ref<engine::GameObject> heartbeatMachine, heartBeatMachinePoint, heartbeatMachineInd;
  engine::Ref<engine::GameObject> bpMachine, bpMachinePoint, bpMachineInd;
  engine::Ref<engine::GameObject> tweezer;
  std::vector<engine::Ref<engine::GameObject>> mirrors;       // the glass shards
  engine::Ref<engine::GameObject> cottonBud;
  std::vector<engine::Ref<engine::GameObject>> mirrorWounds;  // the cuts under them
  engine::Ref<engine::GameObject> Cream, faceWound;
  engine::Ref<engine::GameObject> bandagePanel;  // child 0 is the board
  engine::Ref<engine::GameObject> bandage;       // children: the designs
  engine::Ref<engine::GameObject> foreHeadWound;

  // The panel's buttons for the designs of the bandage pack (index 2 on),
  // where their rewarded lock goes. While `extraDesignsLocked` is false (no
  // lock covers them yet) every design is open; once the scene sets it, those
  // designs stay shut until the pack's stored key reads 1.
  std::vector<engine::Ref<engine::GameObject>> extraDesignBtns;
  bool extraDesignsLocked = false;

  void InjectionCompleted();
  void OxygenMaskCompleted();
  void HeartBeatCompleted();
  void BpApparatusCompleted();
  void TweezerCompleted();
  void CottonBudCompleted();
  void CreamCompleted();
  // The bandage has landed: the level is done.
  void StartLevelComplete();

  void OnClickBandageBtns(int n);

  void IntroduceInjection();
  void IntroduceOxygenMask();
  void IntroduceHeartBeat();
  void IntroduceBpApparatus();
  void IntroduceTweezer();
  void IntroduceCottonBud();
  void IntroduceCream();
  void OpenBandagePanel();

  void OnSceneStart() override;
  void DescribeFields(engine::Fields& f) override;

 private:
  engine::Routine InitializeScene();
  engine::Routine ShowLevelCompelete();
  std::string LevelEventName() const;
  bool bandageChosen_ = false;
  bool levelComplete_ = false;
};

}  // namespace game
