/*
 * Treats the kid's face wound with the tube in one pass. The wound's children carry the layout:
 * child 0 is the dab that grows, child 1 the pose the tube takes. Matched starts move, turn and
 * routine together, so ApplyCream's first wait equals their 0.5 s. A missing child skips only its
 * own part, and the room still hears CreamCompleted when the slide ends.
 */
#include "game/hospital/cream_drag_kid.h"

#include "engine/engine.h"
#include "engine/ui_image.h"
#include "game/core/sfx_vfx_manager.h"

namespace game {

CreamDrag_Kid::CreamDrag_Kid() : KidRoomTool("faceWound", ToolOverlap::First, {.switchTriggersOff = true}) {}

void CreamDrag_Kid::Matched(engine::TriggerArea& area) {
  TakeTarget(area);
  engine::GameObject* wound = area.gameObject();
  if (engine::GameObject* place = wound->ChildCount() > 1 ? wound->Child(1) : nullptr) {
    MoveTo(place, 0.5f);
    engine().tweens().Rotate(gameObject(), place->EulerAngles(), {.duration = 0.5f});
  }
  StartRoutine(ApplyCream());
}

engine::Routine CreamDrag_Kid::ApplyCream() {
  co_await engine::Wait(0.5f);
  engine::Tweens& tweens = engine().tweens();
  if (SFX_VFXManager* sfx = SFX_VFXManager::instance.Get()) sfx->PlaySound(sfx->creamOutSound, false);
  engine::GameObject* wound = target.Get();
  // Held as a Ref because the dab is used again after the next wait, when it may be gone.
  const engine::Ref<engine::GameObject> dab(wound && wound->ChildCount() > 0 ? wound->Child(0) : nullptr);
  if (engine::GameObject* d = dab.Get()) tweens.Scale(d, {1, 1, 1}, {.duration = 0.5f});
  co_await engine::Wait(1.f);

  // The fades outlast the tube: they go on into the next step.
  if ((wound = target.Get()) != nullptr)
    if (auto* img = wound->GetComponent<engine::Image>()) engine::FadeImage(tweens, img, 0.f, {.duration = 4.f});
  if (engine::GameObject* d = dab.Get())
    if (auto* img = d->GetComponent<engine::Image>()) engine::FadeImage(tweens, img, 0.f, {.duration = 4.f});
  if (KidHospital* r = room()) r->ChangeToSadExpression();
  engine::Ref<CreamDrag_Kid> self(this);
  tweens.MoveX(gameObject(), 15.f, {.duration = 1.f, .onComplete = [self] {
    if (CreamDrag_Kid* tool = self.Get())
      if (KidHospital* r = tool->room()) r->CreamCompleted();
  }});
}

}  // namespace game
