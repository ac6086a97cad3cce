#pragma once
// What the tools of the three hospital rooms add to the standard tool: they
// report to their room's controller, and a touch brings the holder to the
// front, plays the pickup sound and (unless the tool says otherwise) makes
// the child look shocked. The rooms' tool bases are this one, typed by room.
#include <functional>
#include <string>

#include "engine/handle.h"
#include "engine/tween.h"
#include "game/interaction/standard_tool.h"

namespace game {

struct RoomToolSetup {
  ToolOverlap overlap = ToolOverlap::First;
  bool targetIsTag = false;
  bool switchTriggersOff = false;
  bool swapForms = false;
  bool liftOnlyReturns = false;
  bool shocksOnTouch = true;
  bool dropUnderFinger = false;
};

class HospitalTool : public StandardTool {
 public:
  // Declared by every tool of the rooms; nothing reads it.
  bool inCollision = false;

  void DescribeFields(engine::Fields& f) final;

 protected:
  HospitalTool(std::string targetName, RoomToolSetup setup);

  // The room's controller, always the first field.
  virtual void DescribeScript(engine::Fields& f) = 0;
  // The fields between `canvas` and `rectTransform` that a tool declares.
  virtual void DescribeToolFields(engine::Fields&) {}
  // The field between `is_dragable` and `target`: `counter` for most.
  virtual void DescribeCountField(engine::Fields& f) { f.Add("counter", counter); }
  // Fields after `target` (the blood-pressure cuff's `hasApplied`).
  virtual void DescribeLateFields(engine::Fields&) {}

  // Keeps the area as `target` and hides its point indicator.
  void TakeTarget(engine::TriggerArea& area);
  // Moves the tool to the world position of `place` over `seconds`.
  void MoveTo(engine::GameObject* place, float seconds, engine::TweenDef def = {});
  // The two-stage exit of the rubbing and measuring tools: a swing back to
  // the left, then off the screen to the right; `then` runs when it is gone.
  void SwingAway(float delay, std::function<void()> then);
  static void Show(const engine::Ref<engine::GameObject>& object, bool shown);
  bool shocksOnTouch() const { return shocksOnTouch_; }

 private:
  bool shocksOnTouch_;
};

template <class Room>
class RoomTool : public HospitalTool {
 public:
  engine::Ref<Room> _script;

 protected:
  using HospitalTool::HospitalTool;

  void DescribeScript(engine::Fields& f) final { f.Add("_script", _script); }
  void Touched() override {
    if (!shocksOnTouch()) return;
    if (Room* r = room()) r->ChangeToShockExpression();
  }
  Room* room() const { return _script.Get(); }
};

}  // namespace game
