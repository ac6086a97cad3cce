#pragma once
// The kid's cotton bud, as the girl's: two cuts under the shards.
#include "game/hospital/cotton_bud_tool.h"
#include "game/hospital/kid_hospital.h"

namespace game {

class CottonBudDrag_Kid : public CottonBudTool<KidHospital> {
  AC_COMPONENT(CottonBudDrag_Kid)
};

}  // namespace game
