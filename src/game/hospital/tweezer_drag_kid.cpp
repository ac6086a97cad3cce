/*
 * Runs the kid's shard pull as a cycle: Matched claims a shard, RemoveMirror closes the jaws,
 * carries it off and counts it, and ReadyForTheNextShard puts the tool back into its starting
 * state. The counter outlives each cycle and decides between another round and completion. Changes
 * made in Matched have their counterparts in the reset, so a new one there needs its undo here
 * too.
 */
#include "game/hospital/tweezer_drag_kid.h"

#include "engine/engine.h"
#include "engine/hint_animation.h"
#include "engine/ui_image.h"
#include "engine/log.h"
#include "game/core/sfx_vfx_manager.h"

namespace game {

TweezerDrag_Kid::TweezerDrag_Kid() : KidRoomTool("mirror", {.swapForms = true}) {}

void TweezerDrag_Kid::DescribeToolFields(engine::Fields& f) {
  f.Add("selectedForm", selectedForm);
  f.Add("deselectedForm", deselectedForm);
  f.Add("frontJaw", frontJaw);
  f.Add("backJaw", backJaw);
  f.Add("mirrorPos", mirrorPos);
}

void TweezerDrag_Kid::Matched(engine::TriggerArea& area) {
  hasPicked = true;
  engine::Log::Line("Mirror");
  if (engine::TriggerArea* own = ownArea()) own->SetEnabled(false);
  // The shard's own trigger stays on: it goes with the shard.
  TakeTarget(area);
  StartRoutine(RemoveMirror());
}

engine::Routine TweezerDrag_Kid::RemoveMirror() {
  // The routine keeps its own reference, so it handles the same shard from start to end even if
  // `target` changes during a wait.
  const engine::Ref<engine::GameObject> shard = target;
  engine::GameObject* s = shard.Get();
  MoveTo(s && s->ChildCount() > 0 ? s->Child(0) : nullptr, 0.25f);
  co_await engine::Wait(0.25f);

  engine::Tweens& tweens = engine().tweens();
  if (engine::GameObject* jaw = frontJaw.Get()) tweens.LocalRotate(jaw, {0, 0, -1}, {.duration = 0.5f});
  if (engine::GameObject* jaw = backJaw.Get()) tweens.LocalRotate(jaw, {0, 0, 1}, {.duration = 0.5f});
  if (SFX_VFXManager* sfx = SFX_VFXManager::instance.Get()) sfx->PlaySound(sfx->tweezerSound, false);
  // The jaws need 0.5 s to close; the rest of the second is a pause before the pull.
  co_await engine::Wait(1.f);

  // Parented before the move so that the shard travels along with the tweezer.
  if ((s = shard.Get()) != nullptr)
    if (engine::GameObject* holdPoint = mirrorPos.Get()) s->SetParent(holdPoint, /*keepWorld=*/true);
  engine::GameObject* self = gameObject();
  // The first slide's callback may fire after the tool has gone, hence the reference instead of a
  // bare `this`.
  const engine::Ref<TweezerDrag_Kid> me(this);
  tweens.MoveX(self, self->Position().x - 0.5f, {.duration = 0.25f, .onComplete = [me] {
    if (TweezerDrag_Kid* t = me.Get()) t->engine().tweens().MoveX(t->gameObject(), 15.f, {.duration = 1.f});
  }});
  co_await engine::Wait(2.f);

  // Hiding the shard also frees the guide hand: TargetOf passes over a hidden target and searches
  // by name, so it can find the next shard.
  if ((s = shard.Get()) != nullptr) s->SetActive(false);
  if (KidHospital* r = room()) r->ChangeToSadExpression();
  ++counter;
  if (counter >= kShards) {
    if (KidHospital* r = room()) r->TweezerCompleted();
  } else {
    ReadyForTheNextShard();
  }
}

void TweezerDrag_Kid::ReadyForTheNextShard() {
  engine::Tweens& tweens = engine().tweens();
  // Must come before the return, so that no leftover slide moves the tool off its holder.
  tweens.Kill(gameObject());
  if (engine::GameObject* jaw = frontJaw.Get()) tweens.LocalRotate(jaw, {0, 0, 0}, {.duration = 0.5f});
  if (engine::GameObject* jaw = backJaw.Get()) tweens.LocalRotate(jaw, {0, 0, 0}, {.duration = 0.5f});
  ReturnToHolder();
  if (engine::GameObject* h = holder()) h->localScale = {1, 1, 1};
  if (engine::GameObject* form = selectedForm.Get()) form->SetActive(false);
  if (engine::GameObject* form = deselectedForm.Get()) form->SetActive(true);
  // The hint, the drag flag and the cleared match are all conditions in UsableNow; leave one unset
  // and the guide hand no longer offers this tool.
  if (engine::HintAnimation* h = hint()) h->SetOn(true);
  if (engine::Image* img = image()) img->raycastTarget = true;
  is_dragable = true;
  if (engine::TriggerArea* own = ownArea()) own->SetEnabled(true);
  ClearMatch();
  hasPicked = false;
}

}  // namespace game
