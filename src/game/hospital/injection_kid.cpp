/*
 * Plays the kid's injection, with the plunger moving but no sound started. The touch handlers
 * switch the room's indicators, Matched keeps the area in `target`, and ApplyInjection moves the
 * needle to the waiting point, in, out and back to its holder before the room hears that the step
 * is complete.
 */
#include "game/hospital/injection_kid.h"

#include "engine/animation_controller.h"
#include "engine/engine.h"

namespace game {
namespace {

// A null object is passed over, so the room may leave an indicator unset.
void SetShown(engine::GameObject* o, bool shown) {
  if (o) o->SetActive(shown);
}

}  // namespace

Injection_Kid::Injection_Kid() : KidRoomTool("InjectionPoint", ToolOverlap::First, {.swapForms = true}) {}

void Injection_Kid::DescribeToolFields(engine::Fields& f) {
  f.Add("selectedForm", selectedForm);
  f.Add("deselectedForm", deselectedForm);
}

void Injection_Kid::Touched() {
  KidRoomTool::Touched();
  if (KidHospital* r = room()) {
    SetShown(r->injectionPointInd.Get(), true);
    SetShown(r->injectionDragInd.Get(), false);
  }
}

void Injection_Kid::Lifted() {
  if (KidHospital* r = room()) {
    SetShown(r->injectionPointInd.Get(), false);
    SetShown(r->injectionDragInd.Get(), true);
    r->ChangeToSadExpression();
  }
}

void Injection_Kid::Matched(engine::TriggerArea& area) {
  target = area.gameObject();
  if (KidHospital* r = room()) {
    SetShown(r->injectionPointInd.Get(), false);
    SetShown(r->injectionDragInd.Get(), false);
  }
  StartRoutine(ApplyInjection());
}

engine::Routine Injection_Kid::ApplyInjection() {
  engine::GameObject* area = target.Get();
  // The count is checked before a child is taken: an area with one child gives a waitPoint and an
  // empty inPoint.
  const engine::Ref<engine::GameObject> waitPoint(area && area->ChildCount() > 0 ? area->Child(0) : nullptr);
  const engine::Ref<engine::GameObject> inPoint(area && area->ChildCount() > 1 ? area->Child(1) : nullptr);

  if (KidHospital* r = room()) r->ChangeToSadExpression();
  MoveTo(waitPoint.Get(), 0.25f);
  co_await engine::Wait(0.25f);

  MoveTo(inPoint.Get(), 0.25f);
  co_await engine::Wait(0.3f);

  // The kid's needle goes in quietly: only the plunger moves.
  if (engine::GameObject* form = selectedForm.Get())
    if (engine::GameObject* plunger = form->ChildCount() > 0 ? form->Child(0) : nullptr)
      if (auto* anim = plunger->GetComponent<engine::AnimationController>()) anim->SetEnabled(true);
  // Time for the plunger's animation. The needle is drawn back after 1.5 s whether or not the
  // animation has ended.
  co_await engine::Wait(1.5f);

  MoveTo(waitPoint.Get(), 0.25f);
  co_await engine::Wait(0.25f);

  ReturnToHolder();
  co_await engine::Wait(0.25f);

  if (KidHospital* r = room()) r->InjectionCompleted();
}

}  // namespace game
