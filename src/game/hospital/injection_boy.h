#pragma once
// The boy's injection, as every room's.
#include "game/hospital/injection_tool.h"
#include "game/hospital/boy_hospital.h"

namespace game {

class Injection_Boy : public InjectionTool<BoyHospital> {
  AC_COMPONENT(Injection_Boy)

};

}  // namespace game
