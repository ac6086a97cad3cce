/*
 * Holds what the hospital tools share, whichever room they report to. The constructor turns a room
 * setup into the standard tool's options, and DescribeFields fixes the field order while virtual
 * hooks fill the gaps. On a match a derived tool calls TakeTarget and MoveTo; one that leaves the
 * screen can finish with SwingAway.
 */
#include "game/hospital/room_tool.h"

#include <utility>

#include "engine/engine.h"

namespace game {

HospitalTool::HospitalTool(std::string targetName, RoomToolSetup setup)
    : StandardTool(std::move(targetName), setup.overlap,
                   ToolExtras{.bringHolderToFront = true,
                              .pickupSound = PickupSoundAt::Touch,
                              .swapForms = setup.swapForms,
                              .switchTriggersOff = setup.switchTriggersOff,
                              .liftOnlyReturns = setup.liftOnlyReturns,
                              .dropUnderFinger = setup.dropUnderFinger},
                   setup.targetIsTag),
      shocksOnTouch_(setup.shocksOnTouch) {}

// Final, so a derived tool adds fields through the hooks and cannot change the order.
void HospitalTool::DescribeFields(engine::Fields& f) {
  DescribeScript(f);
  f.Add("canvas", canvas);
  DescribeToolFields(f);
  // Cached from the tool's own object when it is created.
  f.Add("rectTransform", rectTransform, /*optional=*/true);
  f.Add("inCollision", inCollision);
  f.Add("is_dragable", is_dragable);
  DescribeCountField(f);
  // Set once the tool reaches its target.
  f.Add("target", target, /*optional=*/true);
  DescribeLateFields(f);
}

void HospitalTool::TakeTarget(engine::TriggerArea& area) {
  target = area.gameObject();
  ShowPointIndicator(area.gameObject(), false);
}

void HospitalTool::MoveTo(engine::GameObject* place, float seconds, engine::TweenDef def) {
  if (!place) return;
  def.duration = seconds;
  engine().tweens().Move(gameObject(), place->Position(), std::move(def));
}

void HospitalTool::SwingAway(float delay, std::function<void()> then) {
  // The callbacks run later, so they hold a Ref and look the tool up again. If it has gone, the
  // chain ends and `then` does not run.
  engine::Ref<HospitalTool> self(this);
  Invoke(delay, [self, then = std::move(then)] {
    HospitalTool* tool = self.Get();
    if (!tool) return;
    engine::GameObject* o = tool->gameObject();
    engine::Tweens& tweens = tool->engine().tweens();
    tweens.Rotate(o, {0, 0, 30}, {.duration = 0.5f});
    // From x = 4 the tool swings to 2 in 0.5 s, then slides to 15 in 1 s, so `then` comes about
    // 1.5 s after the delay ends.
    tweens.MoveX(o, o->Position().x - 2.f, {.duration = 0.5f, .onComplete = [self, then] {
      HospitalTool* t = self.Get();
      if (!t) return;
      engine::GameObject* obj = t->gameObject();
      engine::Tweens& tw = t->engine().tweens();
      tw.Rotate(obj, {0, 0, -30}, {.duration = 0.2f});
      tw.MoveX(obj, 15.f, {.duration = 1.f, .onComplete = then});
    }});
  });
}

void HospitalTool::Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace game
