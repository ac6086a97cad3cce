#pragma once
// The girl's cream tube: it squeezes a dab of cream onto the scratch on her
// cheek, and the scratch and the cream fade away together.
#include "engine/routine.h"
#include "game/hospital/girl_room_tool.h"

namespace game {

class CreamDrag : public GirlRoomTool {
  AC_COMPONENT(CreamDrag)

 public:
  CreamDrag();

 protected:
  void Matched(engine::TriggerArea& area) override;

 private:
  engine::Routine ApplyCream();
};

}  // namespace game
