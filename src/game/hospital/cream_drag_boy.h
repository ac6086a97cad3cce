#pragma once
// The boy's cream tube, as every room's.
#include "game/hospital/cream_tool.h"
#include "game/hospital/boy_hospital.h"

namespace game {

class CreamDrag_Boy : public CreamTool<BoyHospital> {
  AC_COMPONENT(CreamDrag_Boy)

};

}  // namespace game
