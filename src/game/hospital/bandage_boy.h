#pragma once
// The bandage: it flies onto the wound and, once it has shrunk to size, the
// plaster stays there.
#include "engine/routine.h"
#include "game/hospital/boy_room_tool.h"

namespace game {

class Bandage_Boy : public BoyRoomTool {
  AC_COMPONENT(Bandage_Boy)

 public:
  Bandage_Boy();

 protected:
  void Matched(engine::TriggerArea& area) override;

 private:
  engine::Routine AddWait();
};

}  // namespace game
