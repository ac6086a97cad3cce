#pragma once
// The kid's cream tube, as every room's.
#include "game/hospital/cream_tool.h"
#include "game/hospital/kid_hospital.h"

namespace game {

class CreamDrag_Kid : public CreamTool<KidHospital> {
  AC_COMPONENT(CreamDrag_Kid)

};

}  // namespace game
