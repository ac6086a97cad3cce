#pragma once
// The cream tube of every room: it squeezes a dab of cream onto the scratch
// on the child's face, and the scratch and the cream fade away together.
#include "engine/routine.h"
#include "game/hospital/room_tool.h"

namespace game {

template <class Room>
class CreamTool : public RoomTool<Room> {
 protected:
  CreamTool();

  void Matched(engine::TriggerArea& area) override;

 private:
  engine::Routine ApplyCream();
};

}  // namespace game
