/*
 * Runs the cream step for the boy's, girl's and kid's rooms from one template. Matched takes the
 * wound as target and starts the move, the turn and the ApplyCream routine at once, so the
 * routine's waits are matched to the tween lengths. Counted from the match, the dab starts to grow
 * at 0.5 s, the fades begin at 1.5 s, and the slide ends at 2.5 s, when its callback reports to
 * the room.
 */
#include "game/hospital/cream_tool.h"

#include "engine/engine.h"
#include "engine/ui_image.h"
#include "game/core/sfx_vfx_manager.h"
#include "game/hospital/boy_hospital.h"
#include "game/hospital/girl_hospital.h"
#include "game/hospital/kid_hospital.h"

namespace game {

template <class Room>
CreamTool<Room>::CreamTool() : RoomTool<Room>("faceWound", {.switchTriggersOff = true}) {}

template <class Room>
void CreamTool<Room>::Matched(engine::TriggerArea& area) {
  this->TakeTarget(area);
  engine::GameObject* wound = area.gameObject();
  if (engine::GameObject* place = wound->ChildCount() > 1 ? wound->Child(1) : nullptr) {
    this->MoveTo(place, 0.5f);
    this->engine().tweens().Rotate(this->gameObject(), place->EulerAngles(), {.duration = 0.5f});
  }
  this->StartRoutine(ApplyCream());
}

template <class Room>
engine::Routine CreamTool<Room>::ApplyCream() {
  co_await engine::Wait(0.5f);
  engine::Tweens& tweens = this->engine().tweens();
  if (SFX_VFXManager* sfx = SFX_VFXManager::instance.Get()) sfx->PlaySound(sfx->creamOutSound, false);
  // The target is read through its Ref after each wait, since the wound may have gone while the
  // routine was suspended.
  engine::GameObject* wound = this->target.Get();
  const engine::Ref<engine::GameObject> dab(wound && wound->ChildCount() > 0 ? wound->Child(0) : nullptr);
  if (engine::GameObject* d = dab.Get()) tweens.Scale(d, {1, 1, 1}, {.duration = 0.5f});
  co_await engine::Wait(1.f);

  // The fades outlast the tube: they go on into the next step.
  if ((wound = this->target.Get()) != nullptr)
    if (auto* img = wound->template GetComponent<engine::Image>())
      engine::FadeImage(tweens, img, 0.f, {.duration = 4.f});
  if (engine::GameObject* d = dab.Get())
    if (auto* img = d->template GetComponent<engine::Image>()) engine::FadeImage(tweens, img, 0.f, {.duration = 4.f});
  if (Room* r = this->room()) r->ChangeToSadExpression();
  engine::Ref<CreamTool> self(this);
  tweens.MoveX(this->gameObject(), 15.f, {.duration = 1.f, .onComplete = [self] {
    if (CreamTool* tool = self.Get())
      if (Room* r = tool->room()) r->CreamCompleted();
  }});
}

// Other source files see only the declarations, so each room that uses this tool must be listed
// here.
template class CreamTool<BoyHospital>;
template class CreamTool<GirlHospital>;
template class CreamTool<KidHospital>;

}  // namespace game
