/*
 * Wipes the girl's two cuts by lowering their image alpha while the bud overlaps them. Touched
 * starts the rubbing sound and AnyLift stops it; Overlapping does the wiping and hands a finished
 * cut to WoundIsClean. That method counts cuts in counter, and only the last one sets done_, ends
 * the dragging and tells the room after the swing.
 */
#include "game/hospital/cotton_bud_drag.h"

#include "engine/engine.h"
#include "game/core/sfx_vfx_manager.h"

namespace game {
namespace {

void StopRubbing() {
  if (SFX_VFXManager* sfx = SFX_VFXManager::instance.Get()) sfx->StopSound(sfx->rubbingSound);
}

}  // namespace

CottonBudDrag::CottonBudDrag() : GirlRoomTool("mirrorWound", {.overlap = ToolOverlap::Continued, .targetIsTag = true}) {}

void CottonBudDrag::Touched() {
  GirlRoomTool::Touched();
  if (SFX_VFXManager* sfx = SFX_VFXManager::instance.Get()) sfx->PlaySound(sfx->rubbingSound, true);
}

void CottonBudDrag::AnyLift() { StopRubbing(); }

void CottonBudDrag::Overlapping(engine::TriggerArea& area) {
  if (done_) return;
  engine::Image* dirt = area.gameObject()->GetComponent<engine::Image>();
  if (!dirt) return;
  // Single precision on purpose, as the boy's bud: 91 steps to a clean cut.
  const float alpha = dirt->color.a - kWipeStep;
  dirt->color = {1, 1, 1, alpha};
  // A cut at full alpha takes 91 steps, so at 0.005 a step the tip gains 0.455 per cut and 0.91
  // over both.
  if (engine::Image* tip = redCotton.Get()) tip->color = {1, 1, 1, tip->color.a + kRedStep};
  if (alpha <= kCleanAlpha) WoundIsClean(*area.gameObject(), *dirt);
}

void CottonBudDrag::WoundIsClean(engine::GameObject& area, engine::Image& dirt) {
  dirt.color = {1, 1, 1, 0};
  // Off, because a cut at alpha 0 stays under the limit and would be counted again if it were
  // still rubbed.
  SetTriggerEnabled(&area, false);
  ShowPointIndicator(&area, false);
  ++counter;
  if (GirlHospital* r = room()) r->ChangeToSadExpression();
  if (counter < kWounds) return;  // still in hand, still rubbing, for the next cut

  done_ = true;
  ReportArrival(area);
  StopBeingDraggable();
  if (engine::TriggerArea* own = ownArea()) own->SetEnabled(false);
  StopRubbing();
  engine::Ref<CottonBudDrag> self(this);
  SwingAway(0.5f, [self] {
    if (CottonBudDrag* t = self.Get())
      if (GirlHospital* r = t->room()) r->CottonBudCompleted();
  });
}

}  // namespace game
