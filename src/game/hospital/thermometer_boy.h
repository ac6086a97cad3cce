#pragma once
// The thermometer: it lies on the boy's forehead while its display counts
// the temperature up from 36 to 98, with the progress clock beside it.
#include "engine/routine.h"
#include "engine/ui_text.h"
#include "game/hospital/boy_room_tool.h"

namespace game {

class Thermometer_Boy : public BoyRoomTool {
  AC_COMPONENT(Thermometer_Boy)

 public:
  Thermometer_Boy();

  engine::Ref<engine::Text> text;

 protected:
  void DescribeToolFields(engine::Fields& f) override { f.Add("text", text); }
  void Matched(engine::TriggerArea& area) override;

 private:
  engine::Routine ApplyThermo();
};

}  // namespace game
