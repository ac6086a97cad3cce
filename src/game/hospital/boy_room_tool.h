#pragma once
// What the seven tools of the boy's room add to the standard tool: they
// report to the room's controller, and a touch brings the holder to the
// front, plays the pickup sound and makes the boy look shocked.
#include <string>

#include "engine/handle.h"
#include "game/hospital/boy_hospital.h"
#include "game/interaction/standard_tool.h"

namespace game {

class BoyRoomTool : public StandardTool {
 public:
  engine::Ref<BoyHospital> _script;
  // Declared by every tool of the room; nothing reads it.
  bool inCollision = false;

  void DescribeFields(engine::Fields& f) final;

 protected:
  BoyRoomTool(std::string targetName, ToolOverlap overlap, bool switchTriggersOff, bool swapForms = false);

  // The fields between `canvas` and `rectTransform` that a tool declares.
  virtual void DescribeToolFields(engine::Fields&) {}

  void Touched() override;
  // Keeps the area as `target` and hides its point indicator.
  void TakeTarget(engine::TriggerArea& area);
  // Moves the tool to the world position of `place` over `seconds`.
  void MoveTo(engine::GameObject* place, float seconds, engine::TweenDef def = {});
  BoyHospital* room() const { return _script.Get(); }
};

}  // namespace game
