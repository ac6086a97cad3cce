#pragma once
// The girl's cream tube, as every room's.
#include "game/hospital/cream_tool.h"
#include "game/hospital/girl_hospital.h"

namespace game {

class CreamDrag : public CreamTool<GirlHospital> {
  AC_COMPONENT(CreamDrag)

};

}  // namespace game
