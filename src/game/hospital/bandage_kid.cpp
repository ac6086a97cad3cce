/*
 * On a match the bandage glides to the area's first child, scales to its size and switches it on,
 * while AddWait reports to the room after the same half second.
 */
#include "game/hospital/bandage_kid.h"

#include "engine/engine.h"

namespace game {

// "BanadagePoint" is the name the room's scene has always given the area.
Bandage_Kid::Bandage_Kid() : KidRoomTool("BanadagePoint", {.switchTriggersOff = true}) {}

void Bandage_Kid::Matched(engine::TriggerArea& area) {
  TakeTarget(area);
  engine::GameObject* point = area.gameObject();
  // An area without children skips the flight, but the room still gets its completion.
  if (engine::GameObject* applied = point->ChildCount() > 0 ? point->Child(0) : nullptr) {
    const engine::Ref<engine::GameObject> appliedRef(applied);
    MoveTo(applied, 0.5f);
    engine().tweens().Scale(gameObject(), applied->localScale, {.duration = 0.5f, .onComplete = [appliedRef] {
      if (engine::GameObject* a = appliedRef.Get()) a->SetActive(true);
    }});
  }
  if (KidHospital* r = room()) r->ChangeToHappyExpression();
  StartRoutine(AddWait());
}

engine::Routine Bandage_Kid::AddWait() {
  co_await engine::Wait(0.5f);
  if (KidHospital* r = room()) r->BandageCompleted();
}

}  // namespace game
