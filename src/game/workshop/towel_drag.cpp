/*
 * Fades water drops step by step while the towel stays on them, and reports each as finished once
 * it is nearly transparent. The drops hang under the car wash's waterDropsParent, so without a car
 * wash there are none.
 */
#include "game/workshop/towel_drag.h"

#include "engine/engine.h"
#include "engine/ui_image.h"
#include "game/workshop/car_wash.h"

namespace game {

TowelDrag::TowelDrag()
    : CarWashTool({.tag = "waterDrops", .allowance = kAllowance, .sound = &SFX_VFXManager::dustingSound}) {}

engine::GameObject* TowelDrag::Spots() const {
  CarWash* wash = _script.Get();
  return wash ? wash->waterDropsParent.Get() : nullptr;
}

void TowelDrag::Staying(engine::GameObject& drop) {
  engine::Image* image = drop.GetComponent<engine::Image>();
  if (!image) return;
  // A drop still fading in from the shower is dried from where it is.
  engine().tweens().Kill(image);
  // From full alpha a drop takes about 45 steps of 0.02 to reach 0.1; the faint rest then goes to
  // 0 at once.
  const float alpha = image->color.a - kDryStep;
  image->color = {1, 1, 1, alpha};
  if (alpha <= kDryAlpha) {
    image->color = {1, 1, 1, 0};
    SpotFinished(drop);
  }
}

void TowelDrag::Completed(CarWash& wash) { wash.TowelCompleted(); }

}  // namespace game
