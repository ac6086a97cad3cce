/*
 * Fades the boy's single dirty wound while the bud rubs over it. Overlapping lowers the wound's
 * alpha and calls WoundIsClean at the limit, which closes the treatment at once, as there is no
 * second wound to count. The sound begins in Touched and is stopped both by AnyLift and at the
 * end.
 */
#include "game/hospital/cotton_bud_drag_boy.h"

#include "engine/engine.h"
#include "game/core/sfx_vfx_manager.h"

namespace game {
namespace {

void StopRubbing() {
  if (SFX_VFXManager* sfx = SFX_VFXManager::instance.Get()) sfx->StopSound(sfx->rubbingSound);
}

}  // namespace

CottonBudDrag_Boy::CottonBudDrag_Boy() : BoyRoomTool("CottonBudPoint", {.overlap = ToolOverlap::Continued}) {}

void CottonBudDrag_Boy::Touched() {
  BoyRoomTool::Touched();
  if (SFX_VFXManager* sfx = SFX_VFXManager::instance.Get()) PlayWhileCarried(sfx->rubbingSound);
}

void CottonBudDrag_Boy::AnyLift() { StopRubbing(); }

void CottonBudDrag_Boy::Overlapping(engine::TriggerArea& area) {
  engine::Image* dirt = area.gameObject()->GetComponent<engine::Image>();
  if (!dirt) return;
  // Single precision on purpose: the wound is clean after 91 steps, not 90.
  const float alpha = dirt->color.a - kWipeStep;
  dirt->color = {1, 1, 1, alpha};
  // The tip gains what the dirt loses, about 0.91 over the 91 steps.
  if (engine::Image* tip = redCotton.Get()) tip->color = {1, 1, 1, tip->color.a + kWipeStep};
  if (alpha <= kCleanAlpha) WoundIsClean(*area.gameObject(), *dirt);
}

void CottonBudDrag_Boy::WoundIsClean(engine::GameObject& area, engine::Image& dirt) {
  ReportArrival(area);
  dirt.color = {1, 1, 1, 0};
  SetTriggerEnabled(&area, false);
  if (BoyHospital* r = room()) r->ChangeToSadExpression();
  ShowPointIndicator(&area, false);
  StopBeingDraggable();
  if (engine::TriggerArea* own = ownArea()) own->SetEnabled(false);
  StopRubbing();
  // The callback runs after this call has returned, so it goes through a Ref and skips the room if
  // the bud is gone by then.
  engine::Ref<CottonBudDrag_Boy> self(this);
  SwingAway(0.5f, [self] {
    if (CottonBudDrag_Boy* t = self.Get())
      if (BoyHospital* r = t->room()) r->CottonBudCompleted();
  });
}

}  // namespace game
