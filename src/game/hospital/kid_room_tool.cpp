/*
 * Builds a standard tool from a setup, lists its fields with hooks where a derived tool adds its
 * own, and supplies the two steps of a match: TakeTarget claims the area, then MoveTo glides the
 * tool onto a place. The controller from room() may be null, and then the shocked reaction is
 * skipped.
 */
#include "game/hospital/kid_room_tool.h"

#include <utility>

#include "engine/engine.h"

namespace game {

KidRoomTool::KidRoomTool(std::string targetName, ToolOverlap overlap, Setup setup)
    : StandardTool(std::move(targetName), overlap,
                   ToolExtras{.bringHolderToFront = true,
                              .pickupSound = PickupSoundAt::Touch,
                              .swapForms = setup.swapForms,
                              .switchTriggersOff = setup.switchTriggersOff,
                              .liftOnlyReturns = setup.liftOnlyReturns},
                   setup.targetIsTag) {}

void KidRoomTool::DescribeFields(engine::Fields& f) {
  f.Add("_script", _script);
  f.Add("canvas", canvas);
  DescribeToolFields(f);
  // Cached from the tool's own object when it is created.
  f.Add("rectTransform", rectTransform, /*optional=*/true);
  f.Add("inCollision", inCollision);
  f.Add("is_dragable", is_dragable);
  DescribeCountField(f);
  // Set once the tool reaches its target.
  f.Add("target", target, /*optional=*/true);
  DescribeLastFields(f);
}

void KidRoomTool::Touched() {
  if (KidHospital* r = room()) r->ChangeToShockExpression();
}

void KidRoomTool::TakeTarget(engine::TriggerArea& area) {
  target = area.gameObject();
  ShowPointIndicator(area.gameObject(), false);
}

void KidRoomTool::MoveTo(engine::GameObject* place, float seconds, engine::TweenDef def) {
  // A null place leaves the tool where it is, so callers can pass a failed child lookup straight
  // in. `seconds` replaces whatever duration `def` carries.
  if (!place) return;
  def.duration = seconds;
  engine().tweens().Move(gameObject(), place->Position(), std::move(def));
}

}  // namespace game
