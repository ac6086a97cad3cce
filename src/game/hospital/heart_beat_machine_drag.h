#pragma once
// The heart-beat monitor: its pad goes onto the girl's chest, a heart beats
// on its screen over a running trace, and the two readings count up while
// the progress clock runs.
#include "engine/routine.h"
#include "engine/ui_text.h"
#include "game/hospital/girl_room_tool.h"

namespace game {

class HeartBeatMachineDrag : public GirlRoomTool {
  AC_COMPONENT(HeartBeatMachineDrag)

 public:
  HeartBeatMachineDrag();

  engine::Ref<engine::GameObject> lines;  // the trace on the screen
  engine::Ref<engine::Text> text1, text2;
  engine::Ref<engine::GameObject> heartAnimation;

 protected:
  void DescribeToolFields(engine::Fields& f) override;
  void Touched() override;
  void Lifted() override;
  void Matched(engine::TriggerArea& area) override;

 private:
  engine::Routine ApplyOxygenMask();
};

}  // namespace game
