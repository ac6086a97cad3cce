/*
 * Shows the drag indicator while the mask is down and hides it on a touch, in place of the base
 * class's shocked reaction. A match stores the target and hands over to one routine, which settles
 * the mask, runs smoke, sound and clock for three seconds, then returns it and reports to the
 * room.
 */
#include "game/hospital/oxygen_mask_girl.h"

#include "engine/engine.h"
#include "game/core/sfx_vfx_manager.h"
#include "game/interaction/generic_timer.h"

namespace game {

OxygenMaskGirl::OxygenMaskGirl() : GirlRoomTool("OxygenMaskPoint", {.swapForms = true, .shocksOnTouch = false}) {}

void OxygenMaskGirl::DescribeToolFields(engine::Fields& f) {
  f.Add("selectedForm", selectedForm);
  f.Add("deselectedForm", deselectedForm);
  f.Add("smoke", smoke);
}

void OxygenMaskGirl::Touched() {
  if (GirlHospital* r = room()) Show(r->oxygenDragInd, false);
}

void OxygenMaskGirl::Lifted() {
  if (GirlHospital* r = room()) Show(r->oxygenDragInd, true);
}

void OxygenMaskGirl::Matched(engine::TriggerArea& area) {
  target = area.gameObject();
  StartRoutine(ApplyOxygenMask());
}

engine::Routine OxygenMaskGirl::ApplyOxygenMask() {
  engine::GameObject* area = target.Get();
  MoveTo(area ? area->Child(0) : nullptr, 0.25f);
  // Matches the 0.25 s move, so the effects begin once the mask has settled.
  co_await engine::Wait(0.25f);

  SFX_VFXManager* sfx = SFX_VFXManager::instance.Get();
  if (sfx) sfx->PlaySound(sfx->OxygenmaskSound, true);
  if (engine::ParticleEffect* p = smoke.Get()) p->Play();
  GenericTimer::Start(3.f);
  co_await engine::Wait(3.f);

  if (engine::ParticleEffect* p = smoke.Get()) p->Stop();
  ReturnToHolder();
  // The manager is fetched again because the pointer from before the three-second wait may no
  // longer be valid.
  if ((sfx = SFX_VFXManager::instance.Get()) != nullptr) sfx->StopSound(sfx->OxygenmaskSound);
  if (GirlHospital* r = room()) r->ChangeToHappyExpression();
  co_await engine::Wait(0.25f);

  if (GirlHospital* r = room()) r->OxygenMaskCompleted();
}

}  // namespace game
