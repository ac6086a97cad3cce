#pragma once
// The medicine: brought to the kid's mouth it shrinks into it, and the kid is
// happy.
#include "engine/routine.h"
#include "game/hospital/kid_room_tool.h"

namespace game {

class Medicine_Kid : public KidRoomTool {
  AC_COMPONENT(Medicine_Kid)

 public:
  Medicine_Kid();

 protected:
  void Matched(engine::TriggerArea& area) override;

 private:
  engine::Routine AddWait();
};

}  // namespace game
