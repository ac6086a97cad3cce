/*
 * Makes the kid sad when the scanner is let go, and on a match settles it over the point and
 * starts the room's x-ray activity.
 */
#include "game/hospital/xray_drag_kid.h"

#include "engine/engine.h"

namespace game {

XrayDrag_Kid::XrayDrag_Kid() : KidRoomTool("XrayPoint", {.switchTriggersOff = true}) {}

void XrayDrag_Kid::AnyLift() {
  if (KidHospital* r = room()) r->ChangeToSadExpression();
}

void XrayDrag_Kid::Matched(engine::TriggerArea& area) {
  TakeTarget(area);
  engine::GameObject* point = area.gameObject();
  // Without a child there is no move or scaling, but the room's activity still starts.
  if (engine::GameObject* place = point->ChildCount() > 0 ? point->Child(0) : nullptr) {
    MoveTo(place, 0.5f);
    engine().tweens().Scale(gameObject(), place->localScale, {.duration = 0.5f});
  }
  // It stays over the leg until the room puts it away.
  if (KidHospital* r = room()) {
    r->ChangeToSadExpression();
    r->DoXRayActivity();
  }
}

}  // namespace game
