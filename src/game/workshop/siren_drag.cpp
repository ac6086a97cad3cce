/*
 * Settles the siren on a matching area: it moves and scales to the place over half a second, then
 * reports to the garage and hides itself. is_dragable starts out false, and this code leaves it to
 * others to raise.
 */
#include "game/workshop/siren_drag.h"

#include "engine/engine.h"
#include "engine/tween.h"
#include "game/workshop/garage.h"

namespace game {

SirenDrag::SirenDrag() : StandardTool("siren", ToolOverlap::First, ToolExtras{.switchTriggersOff = true}) {
  is_dragable = false;
}

void SirenDrag::Matched(engine::TriggerArea& area) {
  inCollision = true;
  engine::GameObject* self = gameObject();
  engine::GameObject* place = area.gameObject();
  // A tween still running on the siren would pull against the two started here.
  engine().tweens().Kill(self);
  engine().tweens().Move(self, place->Position(), {.duration = 0.5f});
  // The callback runs after the scaling ends, so it holds a Ref and does nothing if the siren is
  // gone by then.
  engine::Ref<SirenDrag> me(this);
  engine().tweens().Scale(self, place->localScale, {.duration = 0.5f, .onComplete = [me] {
                            SirenDrag* s = me.Get();
                            if (!s) return;
                            if (Garage* g = s->_script.Get()) g->SirenPlaced();
                            s->gameObject()->SetActive(false);
                          }});
}

void SirenDrag::DescribeFields(engine::Fields& f) {
  f.Add("_script", _script);
  f.Add("canvas", canvas);
  f.Add("is_dragable", is_dragable);
}

}  // namespace game
