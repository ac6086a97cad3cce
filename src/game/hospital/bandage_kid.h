#pragma once
// The kid's bandage: it flies onto the mended leg and, once it has shrunk to
// size, the bandage stays there and the kid is happy again.
#include "engine/routine.h"
#include "game/hospital/kid_room_tool.h"

namespace game {

class Bandage_Kid : public KidRoomTool {
  AC_COMPONENT(Bandage_Kid)

 public:
  Bandage_Kid();

 protected:
  void Matched(engine::TriggerArea& area) override;

 private:
  engine::Routine AddWait();
};

}  // namespace game
