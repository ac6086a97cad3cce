#pragma once
// The girl's bandage, in the design she picked: it flies onto the cut on her
// forehead, turns and shrinks to fit, and stays there while the level-complete
// celebration starts.
#include "game/hospital/girl_room_tool.h"

namespace game {

class BandageDrag : public GirlRoomTool {
  AC_COMPONENT(BandageDrag)

 public:
  BandageDrag();

 protected:
  void Matched(engine::TriggerArea& area) override;
};

}  // namespace game
