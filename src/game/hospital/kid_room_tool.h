#pragma once
// What the tools of the kid's room add to the standard tool: they report to
// the room's controller, and a touch brings the holder to the front and plays
// the pickup sound (and, for all but the bone pieces, makes the kid look
// shocked).
#include <string>

#include "engine/handle.h"
#include "engine/tween.h"
#include "game/hospital/kid_hospital.h"
#include "game/interaction/standard_tool.h"

namespace game {

class KidRoomTool : public StandardTool {
 public:
  engine::Ref<KidHospital> _script;
  // Declared by every tool of the room; nothing reads it.
  bool inCollision = false;

  void DescribeFields(engine::Fields& f) final;

 protected:
  struct Setup {
    bool switchTriggersOff = false;
    bool swapForms = false;
    bool targetIsTag = false;
    bool liftOnlyReturns = false;
  };
  KidRoomTool(std::string targetName, ToolOverlap overlap, Setup setup);

  // The fields between `canvas` and `rectTransform` that a tool declares.
  virtual void DescribeToolFields(engine::Fields&) {}
  // The field between `is_dragable` and `target`: `counter` for most.
  virtual void DescribeCountField(engine::Fields& f) { f.Add("counter", counter); }
  // Fields after `target`.
  virtual void DescribeLastFields(engine::Fields&) {}

  void Touched() override;
  // Keeps the area as `target` and hides its point indicator.
  void TakeTarget(engine::TriggerArea& area);
  // Moves the tool to the world position of `place` over `seconds`.
  void MoveTo(engine::GameObject* place, float seconds, engine::TweenDef def = {});
  KidHospital* room() const { return _script.Get(); }
};

}  // namespace game
