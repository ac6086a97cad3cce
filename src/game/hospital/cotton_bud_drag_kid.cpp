/*
 * Cleans the kid's two tagged cuts, one overlap step at a time. Overlapping fades the cut under
 * the bud and reddens the tip; WoundIsClean closes that cut, adds to counter and returns early
 * until kWounds is reached. The early return leaves the dragging and the sound going, so the child
 * can move straight on to the other cut.
 */
#include "game/hospital/cotton_bud_drag_kid.h"

#include "engine/engine.h"
#include "game/core/sfx_vfx_manager.h"

namespace game {
namespace {

void StopRubbing() {
  if (SFX_VFXManager* sfx = SFX_VFXManager::instance.Get()) sfx->StopSound(sfx->rubbingSound);
}

}  // namespace

CottonBudDrag_Kid::CottonBudDrag_Kid()
    : KidRoomTool("mirrorWound", {.overlap = ToolOverlap::Continued, .targetIsTag = true}) {}

void CottonBudDrag_Kid::Touched() {
  KidRoomTool::Touched();
  if (SFX_VFXManager* sfx = SFX_VFXManager::instance.Get()) sfx->PlaySound(sfx->rubbingSound, true);
}

void CottonBudDrag_Kid::AnyLift() { StopRubbing(); }

void CottonBudDrag_Kid::Overlapping(engine::TriggerArea& area) {
  engine::Image* cut = area.gameObject()->GetComponent<engine::Image>();
  if (!cut) return;
  // Single precision on purpose, as the wipe has always been counted.
  const float alpha = cut->color.a - kWipeStep;
  cut->color = {1, 1, 1, alpha};
  if (engine::Image* tip = redCotton.Get()) tip->color = {1, 1, 1, tip->color.a + kRedStep};
  if (alpha <= kCleanAlpha) WoundIsClean(*area.gameObject(), *cut);
}

void CottonBudDrag_Kid::WoundIsClean(engine::GameObject& area, engine::Image& cut) {
  // Wiping from full alpha stops near 0.09, so the faint remainder is cleared in one go.
  cut.color = {1, 1, 1, 0};
  SetTriggerEnabled(&area, false);
  ShowPointIndicator(&area, false);
  ++counter;
  // The face changes for each cut, before the count is checked.
  if (KidHospital* r = room()) r->ChangeToSadExpression();
  if (counter < kWounds) return;  // still in the hand, still rubbing

  ReportArrival(area);
  StopBeingDraggable();
  if (engine::TriggerArea* own = ownArea()) own->SetEnabled(false);
  StopRubbing();
  engine::Ref<CottonBudDrag_Kid> self(this);
  SwingAway(0.5f, [self] {
    if (CottonBudDrag_Kid* t = self.Get())
      if (KidHospital* r = t->room()) r->CottonBudCompleted();
  });
}

}  // namespace game
