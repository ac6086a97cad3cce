/*
 * Puts the start pictures on two painting surfaces and uses their colliders to choose which one is
 * open. LoadTextures prepares both and selects index 0; OnSetActiveToolController moves the choice
 * later. The surfaces are looked up on each call, so an absent one is skipped without disturbing
 * the other.
 */
#include "game/workshop/spa_salon_controller.h"

#include "engine/paint_surface.h"

namespace game {
namespace {

// Null both when the Ref yields no object and when the object has no PaintSurface, so callers need
// a single test.
engine::PaintSurface* SurfaceOf(const engine::Ref<engine::GameObject>& o) {
  engine::GameObject* g = o.Get();
  return g ? g->GetComponent<engine::PaintSurface>() : nullptr;
}

}  // namespace

void SpaSalonController::LoadTextures() {
  if (engine::PaintSurface* s = SurfaceOf(soapTarget); s && defaultTexture1) s->SetTexture(*defaultTexture1);
  OnSetActiveToolController(0);
  if (engine::PaintSurface* s = SurfaceOf(soapTarget)) s->colliderEnabled = true;
  isDirty = false;
  if (engine::PaintSurface* s = SurfaceOf(soapTarget2)) {
    // Without a texture the surface keeps its present picture, but its collider goes off either
    // way.
    if (defaultTexture2) s->SetTexture(*defaultTexture2);
    s->colliderEnabled = false;
  }
}

void SpaSalonController::OnSetActiveToolController(int index) {
  engine::PaintSurface* paint = SurfaceOf(soapTarget);
  engine::PaintSurface* sticker = SurfaceOf(soapTarget2);
  // Both colliders follow the same index, so 0 gives paint on and sticker off, and 1 gives the
  // reverse.
  if (index == 0 || index == 1) {
    if (paint) paint->colliderEnabled = index == 0;
    if (sticker) sticker->colliderEnabled = index == 1;
  }
  activeContainer = index;
}

void SpaSalonController::DescribeFields(engine::Fields& f) {
  f.Add("soapTarget", soapTarget);
  f.Add("soapTarget2", soapTarget2, true);
  f.Add("activeTool", activeTool, true);
  f.Add("activeContainer", activeContainer);
  f.AddOperation("LoadTextures", [this] { LoadTextures(); });
  f.AddOperation("OnSetActiveToolController", [this](int i) { OnSetActiveToolController(i); });
}

}  // namespace game
