/*
 * Runs the boy's injection from the first touch to the room's InjectionCompleted. Touching and
 * lifting the tool swap the room's two indicators, a match stores the target area, and
 * ApplyInjection then takes the needle through the area's child points in timed steps. The room is
 * asked for again at each use, and its part is skipped when it is null.
 */
#include "game/hospital/injection_boy.h"

#include "engine/animation_controller.h"
#include "engine/engine.h"
#include "game/core/sfx_vfx_manager.h"

namespace game {
namespace {

void SetShown(engine::GameObject* o, bool shown) {
  if (o) o->SetActive(shown);
}

}  // namespace

Injection_Boy::Injection_Boy()
    : BoyRoomTool("InjectionPoint", ToolOverlap::First, /*switchTriggersOff=*/false, /*swapForms=*/true) {}

void Injection_Boy::DescribeToolFields(engine::Fields& f) {
  f.Add("selectedForm", selectedForm);
  f.Add("deselectedForm", deselectedForm);
}

void Injection_Boy::Touched() {
  BoyRoomTool::Touched();
  if (BoyHospital* r = room()) {
    SetShown(r->injectionPointInd.Get(), true);
    SetShown(r->injectionDragInd.Get(), false);
  }
}

// Reverses the indicators set in Touched: the drag indicator shows again and the point indicator
// goes.
void Injection_Boy::Lifted() {
  if (BoyHospital* r = room()) {
    SetShown(r->injectionPointInd.Get(), false);
    SetShown(r->injectionDragInd.Get(), true);
    r->ChangeToSadExpression();
  }
}

void Injection_Boy::Matched(engine::TriggerArea& area) {
  // Stored before the routine starts, since ApplyInjection takes its two points from it.
  target = area.gameObject();
  if (BoyHospital* r = room()) {
    SetShown(r->injectionPointInd.Get(), false);
    SetShown(r->injectionDragInd.Get(), false);
  }
  StartRoutine(ApplyInjection());
}

engine::Routine Injection_Boy::ApplyInjection() {
  engine::GameObject* area = target.Get();
  const engine::Ref<engine::GameObject> waitPoint(area ? area->Child(0) : nullptr);
  const engine::Ref<engine::GameObject> inPoint(area ? area->Child(1) : nullptr);

  if (BoyHospital* r = room()) r->ChangeToSadExpression();
  MoveTo(waitPoint.Get(), 0.25f);
  co_await engine::Wait(0.25f);

  MoveTo(inPoint.Get(), 0.25f);
  // Slightly longer than the 0.25 s move, so the needle rests before the plunger goes.
  co_await engine::Wait(0.3f);

  if (SFX_VFXManager* sfx = SFX_VFXManager::instance.Get()) sfx->PlaySound(sfx->injectionSound, false);
  if (engine::GameObject* form = selectedForm.Get())
    if (engine::GameObject* plunger = form->ChildCount() > 0 ? form->Child(0) : nullptr)
      if (auto* anim = plunger->GetComponent<engine::AnimationController>()) anim->SetEnabled(true);
  co_await engine::Wait(1.5f);

  MoveTo(waitPoint.Get(), 0.25f);
  co_await engine::Wait(0.25f);

  ReturnToHolder();
  co_await engine::Wait(0.25f);

  if (BoyHospital* r = room()) r->InjectionCompleted();
}

}  // namespace game
