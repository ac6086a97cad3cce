/*
 * Plays the story of a child hit on the road, shared by the levels that derive from it. Braking
 * starts the walk, the crash turns it into the fall, and a second later the barriers process
 * begins with the pose frozen. Clearing the car then brings out the patient, and carrying the
 * patient to safety brings the first barrier.
 */
#include "game/accident/child_on_road_accident.h"

#include "engine/animation_controller.h"
#include "engine/engine.h"
#include "engine/tween.h"
#include "game/accident/accident_props.h"
#include "game/accident/vehicle.h"
#include "game/core/sfx_vfx_manager.h"
#include "game/interaction/standard_tool.h"

namespace game {
namespace {

using accident::Show;

SFX_VFXManager* Sfx() { return SFX_VFXManager::instance.Get(); }

}  // namespace

// Looks for the controller on the character's first child, not on the character itself. It gives
// null when the character, the child or the controller is missing, and the callers then skip the
// animation.
engine::AnimationController* ChildOnRoadAccident::CharacterAnimator() const {
  engine::GameObject* c = character.Get();
  engine::GameObject* figure = c && c->ChildCount() > 0 ? c->Child(0) : nullptr;
  return figure ? figure->GetComponent<engine::AnimationController>() : nullptr;
}

void ChildOnRoadAccident::CarReachedBrakingPoint() {
  Step("CarReachedBrakingPoint");
  if (engine::AnimationController* walk = CharacterAnimator()) {
    // Enabled before Play, as the controller may be switched off until the car brakes.
    walk->SetEnabled(true);
    walk->Play("girlwalking");
  }
  CarBrakes();
}

void ChildOnRoadAccident::CarCollidedWithGirl() {
  // A repeated collision is ignored, so the fall is not restarted and the barriers process is not
  // scheduled twice.
  if (crashed_) return;
  crashed_ = true;
  Step("CarCollidedWithGirl");
  CarCrashes();
  if (engine::AnimationController* fall = CharacterAnimator()) {
    fall->SetEnabled(true);
    fall->Play("girlfalling");
  }
  if (Vehicle* v = CarVehicle()) {
    v->StopTyres();
    if (engine::ParticleEffect* smoke = v->smoke.Get()) smoke->Stop();
  }
  if (engine::GameObject* bg = background.Get()) engine().tweens().Kill(bg);
  // The one second wait leaves time for the fall, because StartBarriersProcess switches the
  // animation off wherever it has got to.
  Invoke(1.f, [this] { StartBarriersProcess(); });
}

void ChildOnRoadAccident::StartBarriersProcess() {
  // The fallen pose stays where it is.
  if (engine::AnimationController* anim = CharacterAnimator()) anim->SetEnabled(false);
  AccidentController::StartBarriersProcess();
}

void ChildOnRoadAccident::CarDragged() {
  Step("CarDragged");
  if (SFX_VFXManager* sfx = Sfx()) sfx->PlayObstaclePlacementSound();
  Show(carDragInd, false);
  Show(dragablePatient, true);
  // The dummy goes as the draggable patient appears, so that two patients are not seen at once.
  Show(dummyPatient, false);
  Show(dragablePatientUpPos, true);
  Show(dragablePatientInd, true);
}

void ChildOnRoadAccident::PatientDragged() {
  Step("PatientDragged");
  if (SFX_VFXManager* sfx = Sfx()) sfx->PlayObstaclePlacementSound();
  Show(dragablePatientInd, false);
  // The barrier area's trigger is enabled before the first barrier is introduced, so that a drop
  // there can be noticed.
  SetTriggerEnabled(barrierObj.Get(), true);
  IntroduceNextBarrier();
}

void ChildOnRoadAccident::BeforeParking() {
  // Switched off here as well, so that no character animation runs on into the parking.
  if (engine::AnimationController* anim = CharacterAnimator()) anim->SetEnabled(false);
}

void ChildOnRoadAccident::LoadTargetScene() { StartMoveToNextScene(); }

void ChildOnRoadAccident::DescribeFields(engine::Fields& f) {
  DescribeCommonFields(f);
  f.Add("character", character);
  f.AddOperation("LoadTargetScene", [this] { LoadTargetScene(); });
}

}  // namespace game
