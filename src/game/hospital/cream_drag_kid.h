#pragma once
// The kid's cream tube: it squeezes a dab of cream onto the scratch on the
// cheek, and the scratch and the cream fade away together.
#include "engine/routine.h"
#include "game/hospital/kid_room_tool.h"

namespace game {

class CreamDrag_Kid : public KidRoomTool {
  AC_COMPONENT(CreamDrag_Kid)

 public:
  CreamDrag_Kid();

 protected:
  void Matched(engine::TriggerArea& area) override;

 private:
  engine::Routine ApplyCream();
};

}  // namespace game
