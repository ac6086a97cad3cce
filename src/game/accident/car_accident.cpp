/*
 * Runs the two-car accident as a chain of steps, each making ready what the next one needs.
 * Braking leads to the crash, which starts two timers: one swaps the falling boy for the patient,
 * the other starts the barriers process. After that each finished drag calls the matching method
 * here, which hides the old hint, switches on the next prop and shows its hint: first car,
 * patient, second car, then barriers. A prop made draggable too early would break that order.
 */
#include "game/accident/car_accident.h"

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

void PlayPlacement() {
  if (SFX_VFXManager* sfx = Sfx()) sfx->PlayObstaclePlacementSound();
}

}  // namespace

CarAccident::CarAccident() : AccidentController(Profile{}) {}

void CarAccident::CarReachedBrakingPoint() {
  Step("CarReachedBrakingPoint");
  CarBrakes();
}

void CarAccident::CarCollidedWithGirl() {
  // The crash runs once; a second call would start the moves, the bursts and both timers again.
  if (crashed_) return;
  crashed_ = true;
  Step("CarCollidedWithGirl");
  CarCrashes();
  Crumple(car2Body, car2CrumpleSp, car2SmashedSp);
  if (engine::GameObject* other = car2.Get(); other && car2Pos) {
    // The effect is held by reference and looked up again when the move ends 0.25 seconds later,
    // so an effect gone by then is skipped.
    engine::Ref<engine::ParticleEffect> burst = explosion2;
    engine().tweens().Move(other, car2Pos->Position(), {.duration = 0.25f, .onComplete = [burst] {
                                                          if (engine::ParticleEffect* b = burst.Get()) b->Play();
                                                        }});
  }
  Show(bodyFallingOut, true);
  if (Vehicle* v = CarVehicle()) {
    v->StopTyres();
    if (engine::ParticleEffect* smoke = v->smoke.Get()) smoke->Stop();
  }
  // Ends the tweens running on the background, so the road stops with the car.
  if (engine::GameObject* bg = background.Get()) engine().tweens().Kill(bg);
  // The patient takes the falling figure's place at 0.5 seconds, half a second before the barriers
  // process starts at 1 second.
  Invoke(0.5f, [this] { ActiveDragablePatient(); });
  Invoke(1.f, [this] { StartBarriersProcess(); });
}

// Swaps the two figures only; the patient is made draggable later, in CarDragged.
void CarAccident::ActiveDragablePatient() {
  Show(bodyFallingOut, false);
  Show(dragablePatient, true);
}

void CarAccident::CarDragged() {
  Step("CarDragged");
  PlayPlacement();
  Show(carDragInd, false);
  Show(dragablePatient, true);
  // Both the trigger and the drag flag are switched on here, since the patient must meet its
  // target area as well as follow the finger.
  SetTriggerEnabled(dragablePatient.Get(), true);
  if (engine::GameObject* p = dragablePatient.Get())
    if (auto* patient = p->GetComponent<DragableGirlPatient>()) patient->isDragable = true;
  Show(dragablePatientUpPos, true);
  Show(dragablePatientInd, true);
}

void CarAccident::PatientDragged() {
  Step("PatientDragged");
  PlayPlacement();
  Show(dragablePatientInd, false);
  // The second car becomes draggable only now that the patient is out of the way; its target is
  // shown and its trigger enabled in the same step.
  SetTriggerEnabled(car2.Get(), true);
  if (engine::GameObject* c = car2.Get())
    if (auto* drag = c->GetComponent<SmashedCarDrag>()) drag->is_dragable = true;
  Show(car2UpPosition, true);
  Show(car2DragInd, true);
  SetTriggerEnabled(car2UpPosition.Get(), true);
}

void CarAccident::Car2Dragged() {
  Step("Car2Dragged");
  PlayPlacement();
  Show(car2DragInd, false);
  SetTriggerEnabled(barrierObj.Get(), true);
  IntroduceNextBarrier();
}

void CarAccident::DescribeFields(engine::Fields& f) {
  DescribeCommonFields(f);
  f.Add("bodyFallingOut", bodyFallingOut);
  f.Add("car2", car2);
  f.Add("car2Body", car2Body);
  f.Add("explosion2", explosion2);
  f.Add("car2Pos", car2Pos);
  f.Add("car2UpPosition", car2UpPosition);
  f.Add("car2DragInd", car2DragInd);
  f.AddOperation("Car2Dragged", [this] { Car2Dragged(); });
  f.AddOperation("ActiveDragablePatient", [this] { ActiveDragablePatient(); });
}

}  // namespace game
