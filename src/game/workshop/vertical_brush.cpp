/*
 * Pops what it touches if tagged "bubble", by shrinking the first child to nothing.
 */
#include "game/workshop/vertical_brush.h"

#include "engine/engine.h"
#include "engine/trigger_area.h"
#include "engine/tween.h"

namespace game {

void VerticalBrush::OnOverlapBegin(engine::TriggerArea& other) {
  engine::GameObject* bubble = other.gameObject();
  if (!bubble || bubble->tag != "bubble") return;
  other.SetEnabled(false);
  engine::GameObject* visible = bubble->ChildCount() > 0 ? bubble->Child(0) : nullptr;
  if (!visible) return;
  engine::Tweens& tweens = engine().tweens();
  // An earlier tween still running on the child could pull against the shrink.
  tweens.Kill(visible);
  tweens.Scale(visible, {0, 0, 0}, {.duration = 0.25f, .ease = engine::Ease::InBack});
}

}  // namespace game
