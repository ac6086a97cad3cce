#pragma once
// The blood-pressure apparatus: its cuff goes round the girl's upper arm and
// then it waits, a tap hint bouncing on it, until the child taps it. Then
// the bulb pumps, the readings count up, and it swings away off the screen.
// Picking it up does not frighten her.
#include "engine/routine.h"
#include "engine/ui_text.h"
#include "game/hospital/girl_room_tool.h"

namespace game {

class BpApparatusDrag : public GirlRoomTool {
  AC_COMPONENT(BpApparatusDrag)

 public:
  BpApparatusDrag();

  engine::Ref<engine::Text> text1, text2;
  engine::Ref<engine::GameObject> bulb;          // its animation pumps the bulb
  engine::Ref<engine::GameObject> tapIndicator;  // asks for the tap
  // True once the cuff is in place and waits for the tap.
  bool hasApplied = false;

  // The tap that starts the measurement.
  void TapOnApparatus();

  void OnTouch(const engine::PointerEvent& e) override;

 protected:
  void DescribeToolFields(engine::Fields& f) override;
  void DescribeLateFields(engine::Fields& f) override { f.Add("hasApplied", hasApplied); }
  void Matched(engine::TriggerArea& area) override;

 private:
  engine::Routine ApplyOxygenMask();
  void SetBulbPumping(bool on);
  bool tapped_ = false;
};

}  // namespace game
