#pragma once
// The cream tube: it squeezes a dab of cream onto the scratch on the boy's
// face, and the scratch and the cream fade away together.
#include "engine/routine.h"
#include "game/hospital/boy_room_tool.h"

namespace game {

class CreamDrag_Boy : public BoyRoomTool {
  AC_COMPONENT(CreamDrag_Boy)

 public:
  CreamDrag_Boy();

 protected:
  void Matched(engine::TriggerArea& area) override;

 private:
  engine::Routine ApplyCream();
};

}  // namespace game
