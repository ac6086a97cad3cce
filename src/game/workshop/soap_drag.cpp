/*
 * Grows a bubble by one step each time the soap enters its place. Growth runs as a short tween on
 * the place's first child, so grownTo_ remembers the size that child is heading for, and GrownSize
 * chooses between that and the size now shown.
 */
#include "game/workshop/soap_drag.h"

#include "engine/engine.h"
#include "engine/tween.h"
#include "game/workshop/car_wash.h"

namespace game {

SoapDrag::SoapDrag()
    : CarWashTool({.tag = "bubble",
                   .allowance = kAllowance,
                   .sound = &SFX_VFXManager::soapSound,
                   .resetHintOnTouch = false}) {}

engine::GameObject* SoapDrag::Spots() const {
  CarWash* wash = _script.Get();
  return wash ? wash->soapBubblesParent.Get() : nullptr;
}

engine::Vec3 SoapDrag::GrownSize(engine::GameObject& visible) {
  for (auto& [bubble, size] : grownTo_)
    if (bubble.Get() == &visible) {
      // The remembered size counts only while a tween runs; afterwards the bubble's own scale
      // decides, even if other code has changed it.
      if (engine().tweens().IsTweening(&visible)) return size;
      break;
    }
  return visible.localScale;
}

void SoapDrag::Entered(engine::GameObject& bubble) {
  engine::GameObject* visible = bubble.ChildCount() > 0 ? bubble.Child(0) : nullptr;
  if (!visible) return;
  const engine::Vec3 from = GrownSize(*visible);
  // Judged by the size before this step: with an addition of 0.2, a bubble at 0.7 grows to 0.9 and
  // is finished only on its next entry.
  const bool full = from.x >= kFullBubble;
  const engine::Vec3 to = from + addition;
  engine::Tweens& tweens = engine().tweens();
  tweens.Kill(visible);
  visible->localScale = from;
  tweens.Scale(visible, to, {.duration = 0.1f, .ease = engine::Ease::OutBack});
  bool known = false;
  for (auto& [b, size] : grownTo_)
    if (b.Get() == visible) {
      size = to;
      known = true;
    }
  if (!known) grownTo_.emplace_back(visible, to);
  if (full) SpotFinished(bubble);
}

void SoapDrag::Completed(CarWash& wash) { wash.SoapCompleted(); }

}  // namespace game
