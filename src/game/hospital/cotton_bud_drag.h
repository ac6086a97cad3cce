#pragma once
// The girl's cotton bud, as the kid's: two cuts under the shards.
#include "game/hospital/cotton_bud_tool.h"
#include "game/hospital/girl_hospital.h"

namespace game {

class CottonBudDrag : public CottonBudTool<GirlHospital> {
  AC_COMPONENT(CottonBudDrag)
};

}  // namespace game
