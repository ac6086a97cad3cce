/*
 * Fades dust spots step by step while the shower stays on them, and brings up the water drops
 * whose areas it enters. The spots hang under the car wash's dustParent, so without a car wash
 * there are none.
 */
#include "game/workshop/shower_drag.h"

#include "engine/engine.h"
#include "engine/trigger_area.h"
#include "engine/ui_image.h"
#include "game/workshop/car_wash.h"

namespace game {

ShowerDrag::ShowerDrag()
    : CarWashTool({.tag = "dust", .allowance = kAllowance, .sound = &SFX_VFXManager::showerSound, .usesPar = true}) {}

engine::GameObject* ShowerDrag::Spots() const {
  CarWash* wash = _script.Get();
  return wash ? wash->dustParent.Get() : nullptr;
}

void ShowerDrag::Staying(engine::GameObject& dust) {
  engine::Image* image = dust.GetComponent<engine::Image>();
  if (!image) return;
  const float alpha = image->color.a - kRinseStep;
  image->color = {1, 1, 1, alpha};
  // From full alpha a spot takes about 50 steps of 0.01 to come down to 0.5. The exact end value
  // is then written, so a last step that overshoots does not show.
  if (alpha <= kRinsedAlpha) {
    image->color = {1, 1, 1, kRinsedAlpha};
    SpotFinished(dust);
  }
}

void ShowerDrag::EnteredOther(engine::GameObject& area) {
  if (area.tag != "waterDrops") return;
  // Switched off before the fade starts, so passing over the same drop again does not restart it.
  SetTriggerEnabled(&area, false);
  if (engine::Image* image = area.GetComponent<engine::Image>())
    engine::FadeImage(engine().tweens(), image, 1.f, {.duration = 1.f});
}

void ShowerDrag::Completed(CarWash& wash) { wash.ShowerCompleted(); }

}  // namespace game
