/*
 * Runs two half-second tweens side by side on a match, a move and a shrink to nothing, while a
 * routine waits the same time before telling the room.
 */
#include "game/hospital/medicine_kid.h"

#include "engine/engine.h"
#include "game/core/sfx_vfx_manager.h"

namespace game {

Medicine_Kid::Medicine_Kid() : KidRoomTool("MedPoint", {.switchTriggersOff = true}) {}

void Medicine_Kid::Matched(engine::TriggerArea& area) {
  TakeTarget(area);
  if (SFX_VFXManager* sfx = SFX_VFXManager::instance.Get()) sfx->PlaySound(sfx->medEatnigSound, false);
  engine::GameObject* point = area.gameObject();
  // A point without a child skips the move; the medicine then shrinks where it is.
  MoveTo(point->ChildCount() > 0 ? point->Child(0) : nullptr, 0.5f);
  engine().tweens().Scale(gameObject(), {0, 0, 0}, {.duration = 0.5f});
  if (KidHospital* r = room()) r->ChangeToHappyExpression();
  StartRoutine(AddWait());
}

engine::Routine Medicine_Kid::AddWait() {
  co_await engine::Wait(0.5f);
  if (KidHospital* r = room()) r->MedicineCompleted();
}

}  // namespace game
