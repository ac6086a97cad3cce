#pragma once
// The girl's injection, as every room's.
#include "game/hospital/injection_tool.h"
#include "game/hospital/girl_hospital.h"

namespace game {

class InjectionGirl : public InjectionTool<GirlHospital> {
  AC_COMPONENT(InjectionGirl)

};

}  // namespace game
