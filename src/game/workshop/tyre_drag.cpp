/*
 * Carries one tyre object through two roles, with hasRemovedTyre telling them apart and
 * is_dragable gating touch, drag, lift and overlap alike. In the first role a lift rolls the tyre
 * off to x = 15 and then opens the garage's tyre panel. In the second a touch notes the position,
 * a drag moves the tyre, and either an overlap starts the mounting animation or a lift sends it
 * back. Both roles finish by clearing is_dragable, so it has to be set again before the second can
 * start.
 */
#include "game/workshop/tyre_drag.h"

#include "engine/engine.h"
#include "engine/trigger_area.h"
#include "engine/tween.h"
#include "engine/ui_canvas.h"
#include "game/accident/ambulance.h"
#include "game/core/sfx_vfx_manager.h"
#include "game/workshop/garage.h"

namespace game {

TyreDrag::TyreDrag() : StandardTool("tyre1", ToolOverlap::First, ToolExtras{.switchTriggersOff = true}) {
  is_dragable = false;
}

void TyreDrag::OnTouch(const engine::PointerEvent&) {
  if (!is_dragable) return;
  // The old tyre only swells under the finger; it is not taken hold of, because the lift alone
  // sends it rolling.
  if (!hasRemovedTyre) {
    gameObject()->localScale = {1.2f, 1.2f, 1};
    return;
  }
  // Caught on its way back, its place is still the one it was first picked up at.
  if (!flyingHome()) pickedUpAt_ = gameObject()->Position();
  TakeHold();
}

void TyreDrag::OnDrag(const engine::PointerEvent& e) {
  if (!is_dragable) return;
  engine::Canvas* c = canvas.Get();
  if (!c) c = engine::Canvas::Of(gameObject());
  // The negated comparison turns away NaN as well as zero and negatives, since the factor is a
  // divisor below.
  if (!c || !(c->scaleFactor() > 0.f)) return;
  // Pixels -> canvas units -> world units.
  const float toWorld = c->gameObject()->LossyScale().x / c->scaleFactor();
  engine::GameObject* o = gameObject();
  engine::Vec3 p = o->Position();
  // With a lossy scale of 0.01 and a scale factor of 2, a move of 100 pixels gives 100 * 0.01 / 2
  // = 0.5 world units.
  p.x += e.delta.x * toWorld;
  p.y += e.delta.y * toWorld;
  o->SetPosition(p);
}

void TyreDrag::OnLift(const engine::PointerEvent&) {
  // Once the overlap has accepted the tyre, is_dragable is false, so the lift that ends that same
  // drag stops here and does not fly it back.
  if (!is_dragable) return;
  if (hasRemovedTyre) {
    LetGo();
    FlyBackTo(pickedUpAt_);
    return;
  }
  // Both flags change before the roll starts, so a second tap during that second cannot start
  // another one.
  hasRemovedTyre = true;
  is_dragable = false;
  if (engine::Image* img = image()) img->raycastTarget = false;
  Garage* g = _script.Get();
  if (g)
    if (engine::GameObject* hint = g->tapIndForTyre.Get()) hint->SetActive(false);
  if (SFX_VFXManager* sfx = SFX_VFXManager::instance.Get()) sfx->PlaySound(sfx->tyreRemoveSound, false);
  engine::GameObject* o = gameObject();
  engine::Tweens& tweens = engine().tweens();
  // It rolls: two turns forward on its way out.
  tweens.Rotate(o, o->EulerAngles() + engine::Vec3{0, 0, -720},
                {.duration = 1.f, .ease = engine::Ease::Linear, .rotateMode = engine::RotateMode::Beyond360});
  const engine::Ref<Garage> script = _script;
  tweens.MoveX(o, 15.f, {.duration = 1.f, .onComplete = [script] {
    if (Garage* garage = script.Get()) garage->OpenTyresPanel();
  }});
}

void TyreDrag::OnOverlapBegin(engine::TriggerArea& other) {
  // Only the new tyre goes onto the wheel place.
  if (!OverlapCounts(other, true) || !hasRemovedTyre || !is_dragable || !IsTarget(other)) return;
  is_dragable = false;
  if (engine::Image* img = image()) img->raycastTarget = false;
  if (engine::TriggerArea* own = ownArea()) own->SetEnabled(false);
  other.SetEnabled(false);
  ReportArrival(*other.gameObject());
  Garage* g = _script.Get();
  Ambulance* amb = g ? g->SelectedAmbulance() : nullptr;
  // If the garage, ambulance or place is null, the tween aims at the tyre's own position, so the
  // steps chained to its end still run.
  engine::GameObject* place = amb ? amb->tyrePlacePos.Get() : nullptr;
  engine::GameObject* o = gameObject();
  // Each stage asks this Ref for the tyre again, because a tween may end after the tyre is gone.
  // The garage hears of the new tyre after 1 + 0.5 seconds.
  const engine::Ref<TyreDrag> self(this);
  engine().tweens().Move(o, place ? place->Position() : o->Position(), {.duration = 1.f, .onComplete = [self] {
    TyreDrag* t = self.Get();
    if (!t) return;
    t->engine().tweens().Scale(t->gameObject(), {1, 1, 1}, {.duration = 0.5f, .ease = engine::Ease::OutBack,
                                                            .onComplete = [self] {
                                                              TyreDrag* tt = self.Get();
                                                              if (!tt) return;
                                                              if (SFX_VFXManager* sfx = SFX_VFXManager::instance.Get())
                                                                sfx->PlaySound(sfx->tyrePlaceSound, false);
                                                              if (Garage* gg = tt->_script.Get())
                                                                gg->TightScrewsForNewTyre();
                                                            }});
  }});
}

void TyreDrag::DescribeFields(engine::Fields& f) {
  f.Add("_script", _script);
  f.Add("canvas", canvas);
  f.Add("rectTransform", rectTransform, /*optional=*/true);
  f.Add("inCollision", inCollision);
  f.Add("is_dragable", is_dragable);
  f.Add("counter", counter);
  f.Add("target", target, true);
  f.Add("hasRemovedTyre", hasRemovedTyre);
  f.Add("hasAppliedTyre", hasAppliedTyre);
}

}  // namespace game
