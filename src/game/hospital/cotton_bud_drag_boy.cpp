#include "game/hospital/cotton_bud_drag_boy.h"

#include "engine/engine.h"
#include "engine/tween.h"
#include "game/core/sfx_vfx_manager.h"

namespace game {
namespace {

void StopRubbing() {
  if (SFX_VFXManager* sfx = SFX_VFXManager::instance.Get()) sfx->StopSound(sfx->rubbingSound);
}

}  // namespace

CottonBudDrag_Boy::CottonBudDrag_Boy() : BoyRoomTool("CottonBudPoint", ToolOverlap::Continued, false) {}

void CottonBudDrag_Boy::Touched() {
  BoyRoomTool::Touched();
  if (SFX_VFXManager* sfx = SFX_VFXManager::instance.Get()) sfx->PlaySound(sfx->rubbingSound, true);
}

void CottonBudDrag_Boy::AnyLift() { StopRubbing(); }

void CottonBudDrag_Boy::Overlapping(engine::TriggerArea& area) {
  engine::Image* dirt = area.gameObject()->GetComponent<engine::Image>();
  if (!dirt) return;
  // Single precision on purpose: the wound is clean after 91 steps, not 90.
  const float alpha = dirt->color.a - kWipeStep;
  dirt->color = {1, 1, 1, alpha};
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
  Invoke(0.5f, [this] { SwingAway(); });
}

void CottonBudDrag_Boy::SwingAway() {
  engine::GameObject* bud = gameObject();
  engine::Tweens& tweens = engine().tweens();
  engine::Ref<CottonBudDrag_Boy> self(this);
  tweens.Rotate(bud, {0, 0, 30}, {.duration = 0.5f});
  tweens.MoveX(bud, bud->Position().x - 2.f, {.duration = 0.5f, .onComplete = [self] {
    CottonBudDrag_Boy* tool = self.Get();
    if (!tool) return;
    engine::GameObject* o = tool->gameObject();
    engine::Tweens& t = tool->engine().tweens();
    t.Rotate(o, {0, 0, -30}, {.duration = 0.2f});
    t.MoveX(o, 15.f, {.duration = 1.f, .onComplete = [self] {
      if (CottonBudDrag_Boy* done = self.Get())
        if (BoyHospital* r = done->room()) r->CottonBudCompleted();
    }});
  }});
}

}  // namespace game
