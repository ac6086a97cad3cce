#pragma once
// The tools of the kid's room report to its controller.
#include "game/hospital/kid_hospital.h"
#include "game/hospital/room_tool.h"

namespace game {

using KidRoomTool = RoomTool<KidHospital>;

}  // namespace game
