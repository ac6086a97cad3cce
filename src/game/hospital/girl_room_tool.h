#pragma once
// The tools of the girl's room report to its controller.
#include "game/hospital/girl_hospital.h"
#include "game/hospital/room_tool.h"

namespace game {

using GirlRoomTool = RoomTool<GirlHospital>;

}  // namespace game
