#pragma once
// What the eight tools of the girl's room add to the standard tool: they
// report to the room's controller, and a touch brings the holder to the
// front and plays the pickup sound. Most also make the girl look shocked;
// the oxygen mask and the blood-pressure cuff do not frighten her.
#include <string>

#include "engine/handle.h"
#include "engine/tween.h"
#include "game/hospital/girl_hospital.h"
#include "game/interaction/standard_tool.h"

namespace game {

struct GirlToolSetup {
  ToolOverlap overlap = ToolOverlap::First;
  bool targetIsTag = false;
  bool switchTriggersOff = false;
  bool swapForms = false;
  bool shocksOnTouch = true;
};

class GirlRoomTool : public StandardTool {
 public:
  engine::Ref<GirlHospital> _script;
  // Declared by every tool of the room; nothing reads it.
  bool inCollision = false;

  void DescribeFields(engine::Fields& f) final;

 protected:
  GirlRoomTool(std::string targetName, GirlToolSetup setup);

  // The fields between `canvas` and `rectTransform` that a tool declares.
  virtual void DescribeToolFields(engine::Fields&) {}
  // Fields after `target` (the blood-pressure cuff's `hasApplied`).
  virtual void DescribeLateFields(engine::Fields&) {}

  void Touched() override;
  // Keeps the area as `target` and hides its point indicator.
  void TakeTarget(engine::TriggerArea& area);
  // Moves the tool to the world position of `place` over `seconds`.
  void MoveTo(engine::GameObject* place, float seconds, engine::TweenDef def = {});
  // The two-stage exit of the rubbing and measuring tools: a swing back to
  // the left, then off the screen to the right; `then` runs when it is gone.
  void SwingAway(float delay, std::function<void()> then);
  GirlHospital* room() const { return _script.Get(); }
  static void Show(const engine::Ref<engine::GameObject>& object, bool shown);

 private:
  bool shocksOnTouch_;
};

}  // namespace game
