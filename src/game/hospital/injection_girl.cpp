/*
 * Carries the girl's injection through its drag and its timed treatment. While the tool is held
 * the point indicator shows, and after it is lifted the drag indicator does; a match hides both
 * and starts ApplyInjection, which ends by reporting to the room.
 */
#include "game/hospital/injection_girl.h"

#include "engine/animation_controller.h"
#include "engine/engine.h"
#include "game/core/sfx_vfx_manager.h"

namespace game {

InjectionGirl::InjectionGirl() : GirlRoomTool("InjectionPoint", {.swapForms = true}) {}

void InjectionGirl::DescribeToolFields(engine::Fields& f) {
  f.Add("selectedForm", selectedForm);
  f.Add("deselectedForm", deselectedForm);
}

void InjectionGirl::Touched() {
  GirlRoomTool::Touched();
  if (GirlHospital* r = room()) {
    Show(r->injectionPointInd, true);
    Show(r->injectionDragInd, false);
  }
}

void InjectionGirl::Lifted() {
  if (GirlHospital* r = room()) {
    Show(r->injectionPointInd, false);
    Show(r->injectionDragInd, true);
    r->ChangeToSadExpression();
  }
}

void InjectionGirl::Matched(engine::TriggerArea& area) {
  target = area.gameObject();
  if (GirlHospital* r = room()) {
    Show(r->injectionPointInd, false);
    Show(r->injectionDragInd, false);
  }
  StartRoutine(ApplyInjection());
}

engine::Routine InjectionGirl::ApplyInjection() {
  engine::GameObject* area = target.Get();
  // Child 0 of the area is where the needle waits and child 1 is where it goes in. Handles are
  // kept because both are used again after waits.
  const engine::Ref<engine::GameObject> waitPoint(area ? area->Child(0) : nullptr);
  const engine::Ref<engine::GameObject> inPoint(area ? area->Child(1) : nullptr);

  if (GirlHospital* r = room()) r->ChangeToSadExpression();
  MoveTo(waitPoint.Get(), 0.25f);
  co_await engine::Wait(0.25f);

  MoveTo(inPoint.Get(), 0.25f);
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

  // Reached 2.55 s after the start: 0.25 + 0.3 + 1.5 + 0.25 + 0.25. The last 0.25 s gives the tool
  // time for its way back before the room moves on.
  if (GirlHospital* r = room()) r->InjectionCompleted();
}

}  // namespace game
