#pragma once
// The front tyre in the tyre change, used twice. First as the old tyre: a tap
// (or a short drag) and it rolls away. Then as the new tyre: the child
// carries it onto the wheel place; let go anywhere else it flies back to
// where it was picked up, with the soft sound.
//
// The tyre sits deep in the zoomed ambulance, so a drag moves it by the
// finger's movement in the world: it stays under the finger whatever the
// zoom.
#include "engine/handle.h"
#include "game/interaction/standard_tool.h"

namespace game {

class Garage;

class TyreDrag : public StandardTool {
  AC_COMPONENT(TyreDrag)

 public:
  engine::Ref<Garage> _script;
  bool inCollision = false;
  bool hasRemovedTyre = false;
  // Declared; nothing sets it.
  bool hasAppliedTyre = false;

  TyreDrag();

  // The old tyre answers a tap; only the new one is carried.
  bool IsDraggable() const override { return is_dragable && hasRemovedTyre; }
  void OnTouch(const engine::PointerEvent& e) override;
  void OnDrag(const engine::PointerEvent& e) override;
  void OnLift(const engine::PointerEvent& e) override;
  void OnOverlapBegin(engine::TriggerArea& other) override;
  void DescribeFields(engine::Fields& f) override;

 private:
  engine::Vec3 pickedUpAt_;  // the new tyre's place to fly back to
};

}  // namespace game
