/*
 * Supplies one bud behaviour for the girl's and the kid's rooms, with the room type as template
 * parameter. Overlapping fades a cut and passes it to WoundIsClean; the first cut only raises
 * counter, the second sets done_ and runs the closing steps. From then on done_ makes Overlapping
 * return before it touches a cut. CottonBudCompleted reaches the room only from the callback given
 * to SwingAway.
 */
#include "game/hospital/cotton_bud_tool.h"

#include "engine/engine.h"
#include "game/core/sfx_vfx_manager.h"
#include "game/hospital/girl_hospital.h"
#include "game/hospital/kid_hospital.h"

namespace game {
namespace {

void StopRubbing() {
  if (SFX_VFXManager* sfx = SFX_VFXManager::instance.Get()) sfx->StopSound(sfx->rubbingSound);
}

}  // namespace

template <class Room>
CottonBudTool<Room>::CottonBudTool()
    : RoomTool<Room>("mirrorWound", {.overlap = ToolOverlap::Continued, .targetIsTag = true}) {}

template <class Room>
void CottonBudTool<Room>::Touched() {
  RoomTool<Room>::Touched();
  // The base class depends on Room, so its members are not found by plain name and need this->.
  if (SFX_VFXManager* sfx = SFX_VFXManager::instance.Get()) this->PlayWhileCarried(sfx->rubbingSound);
}

template <class Room>
void CottonBudTool<Room>::AnyLift() {
  StopRubbing();
}

template <class Room>
void CottonBudTool<Room>::Overlapping(engine::TriggerArea& area) {
  if (done_) return;
  engine::Image* cut = area.gameObject()->template GetComponent<engine::Image>();
  if (!cut) return;
  // Single precision on purpose, as the boy's bud: 91 steps to a clean cut.
  const float alpha = cut->color.a - kWipeStep;
  cut->color = {1, 1, 1, alpha};
  if (engine::Image* tip = redCotton.Get()) tip->color = {1, 1, 1, tip->color.a + kRedStep};
  if (alpha <= kCleanAlpha) WoundIsClean(*area.gameObject(), *cut);
}

template <class Room>
void CottonBudTool<Room>::WoundIsClean(engine::GameObject& area, engine::Image& cut) {
  cut.color = {1, 1, 1, 0};
  SetTriggerEnabled(&area, false);
  ShowPointIndicator(&area, false);
  ++this->counter;
  if (Room* r = this->room()) r->ChangeToSadExpression();
  if (this->counter < kWounds) return;  // still in the hand, still rubbing, for the next cut

  done_ = true;
  this->ReportArrival(area);
  this->StopBeingDraggable();
  if (engine::TriggerArea* own = this->ownArea()) own->SetEnabled(false);
  StopRubbing();
  engine::Ref<CottonBudTool> self(this);
  this->SwingAway(0.5f, [self] {
    if (CottonBudTool* t = self.Get())
      if (Room* r = t->room()) r->CottonBudCompleted();
  });
}

// The method bodies are visible only in this source file, so a further room type needs its own
// line here or the link fails.
template class CottonBudTool<GirlHospital>;
template class CottonBudTool<KidHospital>;

}  // namespace game
