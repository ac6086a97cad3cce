#include "game/hospital/cotton_bud_drag_kid.h"

#include "engine/engine.h"
#include "engine/tween.h"
#include "game/core/sfx_vfx_manager.h"

namespace game {
namespace {

void StopRubbing() {
  if (SFX_VFXManager* sfx = SFX_VFXManager::instance.Get()) sfx->StopSound(sfx->rubbingSound);
}

}  // namespace

CottonBudDrag_Kid::CottonBudDrag_Kid()
    : KidRoomTool("mirrorWound", ToolOverlap::Continued, {.targetIsTag = true}) {}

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
  cut.color = {1, 1, 1, 0};
  SetTriggerEnabled(&area, false);
  ShowPointIndicator(&area, false);
  ++counter;
  if (KidHospital* r = room()) r->ChangeToSadExpression();
  if (counter < kWounds) return;  // still in the hand, still rubbing

  ReportArrival(area);
  StopBeingDraggable();
  if (engine::TriggerArea* own = ownArea()) own->SetEnabled(false);
  StopRubbing();
  Invoke(0.5f, [this] { SwingAway(); });
}

void CottonBudDrag_Kid::SwingAway() {
  engine::GameObject* bud = gameObject();
  engine::Tweens& tweens = engine().tweens();
  engine::Ref<CottonBudDrag_Kid> self(this);
  tweens.Rotate(bud, {0, 0, 30}, {.duration = 0.5f});
  tweens.MoveX(bud, bud->Position().x - 2.f, {.duration = 0.5f, .onComplete = [self] {
    CottonBudDrag_Kid* tool = self.Get();
    if (!tool) return;
    engine::GameObject* o = tool->gameObject();
    engine::Tweens& t = tool->engine().tweens();
    t.Rotate(o, {0, 0, -30}, {.duration = 0.2f});
    t.MoveX(o, 15.f, {.duration = 1.f, .onComplete = [self] {
      if (CottonBudDrag_Kid* done = self.Get())
        if (KidHospital* r = done->room()) r->CottonBudCompleted();
    }});
  }});
}

}  // namespace game
