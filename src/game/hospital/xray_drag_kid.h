#pragma once
// The x-ray scanner: brought over the hurt leg it settles there and starts
// the room's x-ray screens. Letting go of it always makes the kid sad.
#include "game/hospital/kid_room_tool.h"

namespace game {

class XrayDrag_Kid : public KidRoomTool {
  AC_COMPONENT(XrayDrag_Kid)

 public:
  XrayDrag_Kid();

 protected:
  void AnyLift() override;
  void Matched(engine::TriggerArea& area) override;
};

}  // namespace game
