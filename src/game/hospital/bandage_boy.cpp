/*
 * On a match the bandage glides to the area's first child while scaling to that child's size, then
 * switches the child on. AddWait separately tells the room, which brings the next tool.
 */
#include "game/hospital/bandage_boy.h"

#include "engine/engine.h"

namespace game {

Bandage_Boy::Bandage_Boy() : BoyRoomTool("BandageWound", {.switchTriggersOff = true}) {}

void Bandage_Boy::Matched(engine::TriggerArea& area) {
  TakeTarget(area);
  if (engine::GameObject* applied = area.gameObject()->Child(0)) {
    const engine::Ref<engine::GameObject> appliedRef(applied);
    MoveTo(applied, 0.5f);
    engine().tweens().Scale(gameObject(), applied->localScale, {.duration = 0.5f, .onComplete = [appliedRef] {
      if (engine::GameObject* a = appliedRef.Get()) a->SetActive(true);
    }});
  }
  if (BoyHospital* r = room()) r->ChangeToSadExpression();
  StartRoutine(AddWait());
}

engine::Routine Bandage_Boy::AddWait() {
  // Equals the length of both tweens, so the room hears of it as they end.
  co_await engine::Wait(0.5f);
  if (BoyHospital* r = room()) r->BandageCompleted();
}

}  // namespace game
