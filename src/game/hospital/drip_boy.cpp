/*
 * Attaches the boy's drip and holds the treatment for its running time. Matched moves and scales
 * the tool onto the target's child 0 while AddWait runs alongside; after 0.5 s plus 3 s the
 * routine reports to the room.
 */
#include "game/hospital/drip_boy.h"

#include "engine/engine.h"
#include "game/interaction/generic_timer.h"

namespace game {

Drip_Boy::Drip_Boy() : BoyRoomTool("DripPoint", {.switchTriggersOff = true}) {}

void Drip_Boy::Matched(engine::TriggerArea& area) {
  TakeTarget(area);
  if (engine::GameObject* attached = area.gameObject()->Child(0)) {
    const engine::Ref<engine::GameObject> attachedRef(attached);
    const engine::Ref<engine::GameObject> looseTube(gameObject()->ChildCount() > 0 ? gameObject()->Child(0) : nullptr);
    MoveTo(attached, 0.5f);
    // The tubes swap only once the scaling has ended.
    engine().tweens().Scale(gameObject(), attached->localScale, {.duration = 0.5f, .onComplete = [attachedRef, looseTube] {
      if (engine::GameObject* tube = looseTube.Get()) tube->SetActive(false);
      if (engine::GameObject* a = attachedRef.Get()) a->SetActive(true);
    }});
  }
  if (BoyHospital* r = room()) r->ChangeToHappyExpression();
  StartRoutine(AddWait());
}

engine::Routine Drip_Boy::AddWait() {
  co_await engine::Wait(0.5f);
  GenericTimer::Start(3.f);
  co_await engine::Wait(3.f);
  // Repeated here so that the attached tube is on before the room moves on, even if the tween's
  // callback did not run.
  if (engine::GameObject* area = target.Get())
    if (engine::GameObject* attached = area->Child(0)) attached->SetActive(true);
  if (BoyHospital* r = room()) r->DripCompleted();
}

}  // namespace game
