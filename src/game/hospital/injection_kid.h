#pragma once
// The kid's injection: the needle waits above the arm, goes in, the plunger
// pushes without a sound, and it comes back out. It shows the scene's own
// point and drag indicators itself, and swaps to its held look while the
// child holds it.
#include "engine/routine.h"
#include "game/hospital/kid_room_tool.h"

namespace game {

class Injection_Kid : public KidRoomTool {
  AC_COMPONENT(Injection_Kid)

 public:
  Injection_Kid();

 protected:
  void DescribeToolFields(engine::Fields& f) override;
  void Touched() override;
  void Lifted() override;
  void Matched(engine::TriggerArea& area) override;

 private:
  engine::Routine ApplyInjection();
};

}  // namespace game
