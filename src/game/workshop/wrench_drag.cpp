#include "game/workshop/wrench_drag.h"

#include "engine/ui_image.h"
#include "game/workshop/garage.h"

namespace game {

WrenchDrag::WrenchDrag() : StandardTool("tyre1", ToolOverlap::First, ToolExtras{.switchTriggersOff = true}) {
  // Offered once the lift has raised the ambulance.
  is_dragable = false;
}

void WrenchDrag::Matched(engine::TriggerArea&) {
  // Its whole picture stops taking touches, so the wheel under it can be tapped.
  for (size_t i = 0; i < gameObject()->ChildCount(); ++i)
    if (auto* picture = gameObject()->Child(i)->GetComponent<engine::Image>()) picture->raycastTarget = false;
  if (Garage* g = _script.Get()) g->MoveToFirstNutToRemove();
}

void WrenchDrag::DescribeFields(engine::Fields& f) {
  f.Add("_script", _script);
  f.Add("canvas", canvas);
  f.Add("rectTransform", rectTransform, /*optional=*/true);
  f.Add("inCollision", inCollision);
  f.Add("is_dragable", is_dragable);
  f.Add("counter", counter);
  f.Add("target", target, true);
}

}  // namespace game
