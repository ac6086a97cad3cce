/*
 * Places the girl's cream tube on the face wound and plays the treatment as a timed routine.
 * Matched starts the move to the wound's child 1; ApplyCream waits for it, grows the dab in child
 * 0, then fades wound and dab together. The tube slides away meanwhile, and the end of that slide
 * reports to the room.
 */
#include "game/hospital/cream_drag.h"

#include "engine/engine.h"
#include "engine/ui_image.h"
#include "game/core/sfx_vfx_manager.h"

namespace game {

CreamDrag::CreamDrag() : GirlRoomTool("faceWound", {.switchTriggersOff = true}) {}

void CreamDrag::Matched(engine::TriggerArea& area) {
  TakeTarget(area);
  if (engine::GameObject* place = area.gameObject()->Child(1)) {
    MoveTo(place, 0.5f);
    engine().tweens().Rotate(gameObject(), place->EulerAngles(), {.duration = 0.5f});
  }
  StartRoutine(ApplyCream());
}

engine::Routine CreamDrag::ApplyCream() {
  co_await engine::Wait(0.5f);
  engine::Tweens& tweens = engine().tweens();
  if (SFX_VFXManager* sfx = SFX_VFXManager::instance.Get()) sfx->PlaySound(sfx->creamOutSound, false);
  engine::GameObject* wound = target.Get();
  const engine::Ref<engine::GameObject> dab(wound ? wound->Child(0) : nullptr);
  if (engine::GameObject* d = dab.Get()) tweens.Scale(d, {1, 1, 1}, {.duration = 0.5f});
  // Half a second for the dab to grow, then half a second at full size before the fade.
  co_await engine::Wait(1.f);

  // The fades outlast the tube: they go on into the bandage panel.
  if ((wound = target.Get()) != nullptr)
    if (auto* img = wound->GetComponent<engine::Image>()) engine::FadeImage(tweens, img, 0.f, {.duration = 4.f});
  if (engine::GameObject* d = dab.Get())
    if (auto* img = d->GetComponent<engine::Image>()) engine::FadeImage(tweens, img, 0.f, {.duration = 4.f});
  if (GirlHospital* r = room()) r->ChangeToSadExpression();
  engine::Ref<CreamDrag> self(this);
  // Completion comes about 2.5 s after the match (0.5 + 1 + 1), with the 4 s fades still running.
  tweens.MoveX(gameObject(), 15.f, {.duration = 1.f, .onComplete = [self] {
    if (CreamDrag* tool = self.Get())
      if (GirlHospital* r = tool->room()) r->CreamCompleted();
  }});
}

}  // namespace game
