/*
 * Switches painting on a surface on and off as a tool is taken up and put down. Both handlers look
 * the surface up afresh through Surface(), so a missing target skips only the painting part, while
 * the tip and the shake still switch. Selecting hands the surface its pattern, ray source and
 * aiming mode before drawing starts; deselecting stops the drawing before it hides the tip and
 * ends the aiming.
 */
#include "game/workshop/paint_brush_controller.h"

#include "engine/hint_animation.h"
#include "engine/paint_surface.h"

namespace game {

engine::PaintSurface* PaintBrushController::Surface() const {
  engine::GameObject* o = targetObject.Get();
  return o ? o->GetComponent<engine::PaintSurface>() : nullptr;
}

void PaintBrushController::OnSelected() {
  isSelected = true;
  if (engine::GameObject* tip = ToolTip.Get()) tip->SetActive(true);
  if (engine::PaintSurface* s = Surface()) {
    // Without a pattern texture, the brush set on the surface earlier is left as it is.
    if (targetDrawTexture) s->SetPatternBrush(targetDrawTexture, brushSize);
    s->SetRaySource(ToolTip.Get());
    s->aimFromRaySource = true;
    s->SetDrawing(true);
  }
  // A powder tool shakes while it works.
  if (IsPowderTool && gameObject()->ChildCount() > 0)
    if (auto* shake = gameObject()->Child(0)->GetComponent<engine::HintAnimation>()) shake->SetOn(true);
}

void PaintBrushController::OnDeselected() {
  isSelected = false;
  engine::PaintSurface* s = Surface();
  if (s) s->SetDrawing(false);
  if (engine::GameObject* tip = ToolTip.Get()) tip->SetActive(false);
  if (s) s->aimFromRaySource = false;
  if (IsPowderTool && gameObject()->ChildCount() > 0)
    if (auto* shake = gameObject()->Child(0)->GetComponent<engine::HintAnimation>()) shake->SetOn(false);
}

void PaintBrushController::DescribeFields(engine::Fields& f) {
  f.Add("targetObject", targetObject);
  f.Add("ToolTip", ToolTip);
  f.Add("isSelected", isSelected);
  f.Add("brushSize", brushSize);
  f.AddOperation("OnSelected", [this] { OnSelected(); });
  f.AddOperation("OnDeselected", [this] { OnDeselected(); });
}

}  // namespace game
