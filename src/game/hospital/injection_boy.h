#pragma once
// The injection: the needle waits above the arm, goes in, the plunger
// pushes, and it comes back out. It shows the scene's own point and drag
// indicators itself, and swaps to its held look while the child holds it.
#include "engine/routine.h"
#include "game/hospital/boy_room_tool.h"

namespace game {

class Injection_Boy : public BoyRoomTool {
  AC_COMPONENT(Injection_Boy)

 public:
  Injection_Boy();

 protected:
  void DescribeToolFields(engine::Fields& f) override;
  void Touched() override;
  void Lifted() override;
  void Matched(engine::TriggerArea& area) override;

 private:
  engine::Routine ApplyInjection();
};

}  // namespace game
