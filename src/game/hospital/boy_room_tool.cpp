/*
 * Gives the boy's tools their common options, field table and helpers. A tool's Matched, as in
 * Bandage_Boy, first calls TakeTarget, then MoveTo, and later reports to the room.
 */
#include "game/hospital/boy_room_tool.h"

#include <utility>

#include "engine/engine.h"
#include "engine/tween.h"

namespace game {

BoyRoomTool::BoyRoomTool(std::string targetName, ToolOverlap overlap, bool switchTriggersOff, bool swapForms)
    : StandardTool(std::move(targetName), overlap,
                   ToolExtras{.bringHolderToFront = true,
                              .pickupSound = PickupSoundAt::Touch,
                              .swapForms = swapForms,
                              .switchTriggersOff = switchTriggersOff}) {}

void BoyRoomTool::DescribeFields(engine::Fields& f) {
  f.Add("_script", _script);
  f.Add("canvas", canvas);
  // A tool's own fields go in here, between the canvas and the cached transform.
  DescribeToolFields(f);
  // Cached from the tool's own object when it is created.
  f.Add("rectTransform", rectTransform, /*optional=*/true);
  f.Add("inCollision", inCollision);
  f.Add("is_dragable", is_dragable);
  f.Add("counter", counter);
  // Set once the tool reaches its target.
  f.Add("target", target, /*optional=*/true);
}

void BoyRoomTool::Touched() {
  if (BoyHospital* r = room()) r->ChangeToShockExpression();
}

// Records the matched area and hides its hint, as the drag it invites is done.
void BoyRoomTool::TakeTarget(engine::TriggerArea& area) {
  target = area.gameObject();
  ShowPointIndicator(area.gameObject(), false);
}

void BoyRoomTool::MoveTo(engine::GameObject* place, float seconds, engine::TweenDef def) {
  if (!place) return;
  def.duration = seconds;
  engine().tweens().Move(gameObject(), place->Position(), std::move(def));
}

}  // namespace game
