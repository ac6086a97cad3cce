#pragma once
// The drip: its stand rolls up beside the bed, the tube is attached to the
// boy's arm and the progress clock runs while the drip does its work.
#include "engine/routine.h"
#include "game/hospital/boy_room_tool.h"

namespace game {

class Drip_Boy : public BoyRoomTool {
  AC_COMPONENT(Drip_Boy)

 public:
  Drip_Boy();

 protected:
  void Matched(engine::TriggerArea& area) override;

 private:
  engine::Routine AddWait();
};

}  // namespace game
