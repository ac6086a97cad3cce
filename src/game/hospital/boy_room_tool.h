#pragma once
// The tools of the boy's room report to its controller.
#include "game/hospital/boy_hospital.h"
#include "game/hospital/room_tool.h"

namespace game {

using BoyRoomTool = RoomTool<BoyHospital>;

}  // namespace game
