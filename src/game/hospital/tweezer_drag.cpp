/*
 * Pulls one shard per match and counts the pulls. Matched shuts off the tweezer's own trigger and
 * starts RemoveMirror, which grips the shard, carries it away and hides it. Below the required
 * count ReadyForNextShard undoes what the match and the pull changed, so the same tool can be
 * dragged again; otherwise the room is told that the step is complete.
 */
#include "game/hospital/tweezer_drag.h"

#include "engine/engine.h"
#include "engine/hint_animation.h"
#include "game/core/sfx_vfx_manager.h"

namespace game {

TweezerDrag::TweezerDrag() : GirlRoomTool("mirror", {.swapForms = true}) {}

void TweezerDrag::DescribeToolFields(engine::Fields& f) {
  f.Add("selectedForm", selectedForm);
  f.Add("deselectedForm", deselectedForm);
  f.Add("frontJaw", frontJaw);
  f.Add("backJaw", backJaw);
  f.Add("mirrorPos", mirrorPos);
}

void TweezerDrag::Matched(engine::TriggerArea& area) {
  if (engine::TriggerArea* own = ownArea()) own->SetEnabled(false);
  // The shard's own trigger stays on; it leaves with the tweezer.
  TakeTarget(area);
  StartRoutine(RemoveMirror());
}

engine::Routine TweezerDrag::RemoveMirror() {
  engine::Tweens& tweens = engine().tweens();
  engine::GameObject* shard = target.Get();
  MoveTo(shard ? shard->Child(0) : nullptr, 0.25f);
  co_await engine::Wait(0.25f);

  if (engine::GameObject* j = frontJaw.Get()) tweens.LocalRotate(j, {0, 0, -1}, {.duration = 0.5f});
  if (engine::GameObject* j = backJaw.Get()) tweens.LocalRotate(j, {0, 0, 1}, {.duration = 0.5f});
  if (SFX_VFXManager* sfx = SFX_VFXManager::instance.Get()) {
    sfx->PlaySound(sfx->ouchSound, false);
    sfx->PlaySound(sfx->tweezerSound, false);
  }
  co_await engine::Wait(1.f);

  // The shard is looked up again after each wait. It must hang on the tweezer before the slide
  // starts, or it would stay behind; keeping its world position stops it from jumping.
  if ((shard = target.Get()) != nullptr)
    if (engine::GameObject* hold = mirrorPos.Get()) shard->SetParent(hold, /*keepWorld=*/true);
  engine::Ref<TweezerDrag> self(this);
  tweens.MoveX(gameObject(), gameObject()->Position().x - 0.5f, {.duration = 0.25f, .onComplete = [self] {
    if (TweezerDrag* t = self.Get()) t->engine().tweens().MoveX(t->gameObject(), 15.f, {.duration = 1.f});
  }});
  // The two slides take 0.25 + 1 = 1.25 s, so the shard is hidden after they have ended.
  co_await engine::Wait(1.5f);

  if ((shard = target.Get()) != nullptr) shard->SetActive(false);
  if (GirlHospital* r = room()) r->ChangeToSadExpression();
  ++counter;
  // With two shards, the first pull makes the counter 1 and readies the tool; the second makes it
  // 2 and completes the step.
  if (counter >= kShards) {
    if (GirlHospital* r = room()) r->TweezerCompleted();
  } else {
    ReadyForNextShard();
  }
}

void TweezerDrag::ReadyForNextShard() {
  engine::Tweens& tweens = engine().tweens();
  // Ends any tween still running on the tweezer, which could otherwise pull it away from the
  // holder again.
  tweens.Kill(gameObject());
  if (engine::GameObject* j = frontJaw.Get()) tweens.LocalRotate(j, {0, 0, 0}, {.duration = 0.5f});
  if (engine::GameObject* j = backJaw.Get()) tweens.LocalRotate(j, {0, 0, 0}, {.duration = 0.5f});
  ReturnToHolder();
  if (engine::GameObject* h = holder()) h->localScale = {1, 1, 1};
  Show(selectedForm, false);
  Show(deselectedForm, true);
  if (auto* h = gameObject()->GetComponent<engine::HintAnimation>()) h->SetOn(true);
  if (engine::Image* img = image()) img->raycastTarget = true;
  is_dragable = true;
  if (engine::TriggerArea* own = ownArea()) own->SetEnabled(true);
  // Until the match is cleared UsableNow rejects the tool, even though it is dragable again.
  ClearMatch();
}

}  // namespace game
