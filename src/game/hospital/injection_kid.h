#pragma once
// The kid's injection: as every room's, but the needle goes in quietly.
#include "game/hospital/injection_tool.h"
#include "game/hospital/kid_hospital.h"

namespace game {

class Injection_Kid : public InjectionTool<KidHospital> {
  AC_COMPONENT(Injection_Kid)

 protected:
  // Only the plunger moves; the kid's needle makes no sound.
  void PlungerPushed() override {}
};

}  // namespace game
