/*
 * Gives the kid's level its numbers and puts a possible stop before the move to the hospital room.
 * On arrival either the new-room dialogue opens and the scene waits, or LoadTargetScene runs at
 * once.
 */
#include "game/accident/kid_accident.h"

#include "game/core/game_manager.h"
#include "game/core/ui_manager.h"

namespace game {

KidAccident::KidAccident()
    : ChildOnRoadAccident(Profile{.levelTag = "_2Accident",
                                  .hospital = "KidHospital",
                                  .forwardDownPitch = 1.5f,
                                  .forwardUpPitch = 0.6f,
                                  .reverseUpPitch = 0.6f,
                                  .adAfterLastBarrier = true,
                                  .arrivePitch = 0.6f,
                                  .parkPitch = 1.6f,
                                  .parkedPitch = 0.5f,
                                  .placementSoundOnStretcher = true,
                                  .backUpPitch = 0.9f,
                                  .backedUpPitch = 0.5f,
                                  .leavePitch = 0.4f,
                                  .leaveWait = 1.5f}) {}

void KidAccident::ReachedOnHospital() {
  // Guards the arrival alone, not LoadTargetScene, so the waiting offer can still send the scene
  // on.
  if (reached_) return;
  reached_ = true;
  Step("ReachedOnHospital");
  GameManager& gm = GameManager::Instance();
  // With offerNewRoom true and a stored value of 0 the dialogue is tried; a stored 1 goes straight
  // on, and so does a missing dialogue.
  if (offerNewRoom && gm.GetPrefValue(gm.hasUnlockedNewRoom) == 0) {
    // The scene waits on the offer: its cross and its reward both call
    // LoadTargetScene.
    if (UiManager* ui = UiManager::instance.Get(); ui && ui->newRoomDialogue) {
      ui->OPEN_DIALOGUE(ui->newRoomDialogue.Get());
      // Without this return the scene would move on behind the open dialogue.
      return;
    }
  }
  LoadTargetScene();
}

void KidAccident::DescribeFields(engine::Fields& f) {
  ChildOnRoadAccident::DescribeFields(f);
  f.Add("offerNewRoom", offerNewRoom);
}

}  // namespace game
