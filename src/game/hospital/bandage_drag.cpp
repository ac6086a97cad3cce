/*
 * On a match the bandage moves, turns and scales together over half a second to the pose of the
 * area's first child.
 */
#include "game/hospital/bandage_drag.h"

#include "engine/engine.h"

namespace game {

BandageDrag::BandageDrag() : GirlRoomTool("foreHeadWound", {.switchTriggersOff = true}) {}

void BandageDrag::Matched(engine::TriggerArea& area) {
  TakeTarget(area);
  if (engine::GameObject* place = area.gameObject()->Child(0)) {
    engine::Tweens& tweens = engine().tweens();
    MoveTo(place, 0.5f);
    tweens.Rotate(gameObject(), place->EulerAngles(), {.duration = 0.5f});
    tweens.Scale(gameObject(), place->localScale, {.duration = 0.5f});
  }
  // Does not wait for the tweens: the celebration starts while the bandage is still settling.
  if (GirlHospital* r = room()) {
    r->ChangeToHappyExpression();
    r->StartLevelComplete();
  }
}

}  // namespace game
