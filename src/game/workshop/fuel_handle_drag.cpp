/*
 * Takes the nozzle from the child's hand to the filler: a touch gives it its held look, a lift
 * sends it back to the pump, and a match with the filler slides it into its seat. The end of that
 * slide makes the fueling script offer its tap button.
 */
#include "game/workshop/fuel_handle_drag.h"

#include "engine/engine.h"
#include "engine/trigger_area.h"
#include "engine/tween.h"
#include "game/core/sfx_vfx_manager.h"
#include "game/workshop/fueling.h"

namespace game {
namespace {

void SetShown(const engine::Ref<engine::GameObject>& o, bool shown) {
  if (engine::GameObject* g = o.Get()) g->SetActive(shown);
}

}  // namespace

FuelHandleDrag::FuelHandleDrag()
    : StandardTool("fuelHole", ToolOverlap::First, ToolExtras{.switchTriggersOff = true}) {}

// The nozzle has no hint steps: it only changes to its held look.
void FuelHandleDrag::OnTouch(const engine::PointerEvent&) {
  if (!is_dragable) return;
  TakeHold();
  SetShown(deselectedForm, false);
  SetShown(selectedForm, true);
}

void FuelHandleDrag::OnLift(const engine::PointerEvent&) {
  // While is_dragable is false a lift changes nothing, so the held look stays on.
  if (!is_dragable) return;
  LetGo();
  if (SFX_VFXManager* sfx = SFX_VFXManager::instance.Get()) sfx->PlayPickupSound();
  FlyBackToHolder(/*softSound=*/false);
  if (engine::GameObject* h = holder()) h->localScale = {1, 1, 1};
  SetShown(deselectedForm, true);
  SetShown(selectedForm, false);
}

void FuelHandleDrag::Matched(engine::TriggerArea& area) {
  if (SFX_VFXManager* sfx = SFX_VFXManager::instance.Get()) sfx->PlayEnterSound();
  Fueling* pump = _script.Get();
  if (pump) SetShown(pump->fuelIndicator, false);
  engine::GameObject* hole = area.gameObject();
  fuelHole = hole;
  // Child 0 of the filler marks the resting place; a filler without children is its own seat.
  engine::GameObject* seat = hole && hole->ChildCount() > 0 ? hole->Child(0) : hole;
  if (!seat) return;
  // The callback holds a Ref, so a script that is gone by the end of the slide is not called.
  const engine::Ref<Fueling> script = _script;
  engine().tweens().Move(gameObject(), seat->Position(), {.duration = 0.5f, .onComplete = [script] {
    if (Fueling* f = script.Get()) f->FuelHandleApplied();
  }});
}

void FuelHandleDrag::DescribeFields(engine::Fields& f) {
  f.Add("_script", _script);
  f.Add("canvas", canvas);
  f.Add("selectedForm", selectedForm);
  f.Add("deSelectedForm", deselectedForm);
  f.Add("fillBar", fillBar, /*optional=*/true);
  f.Add("rectTransform", rectTransform, true);
  f.Add("inCollision", inCollision);
  f.Add("is_dragable", is_dragable);
  f.Add("counter", counter);
  f.Add("target", target, true);
  f.Add("fuelHole", fuelHole, true);
}

}  // namespace game
