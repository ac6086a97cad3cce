#pragma once
// The girl's injection: the needle waits above her arm, goes in, the plunger
// pushes and it comes back out. It switches the scene's own point and drag
// indicators, and swaps to its held look while the child holds it.
#include "engine/routine.h"
#include "game/hospital/girl_room_tool.h"

namespace game {

class InjectionGirl : public GirlRoomTool {
  AC_COMPONENT(InjectionGirl)

 public:
  InjectionGirl();

 protected:
  void DescribeToolFields(engine::Fields& f) override;
  void Touched() override;
  void Lifted() override;
  void Matched(engine::TriggerArea& area) override;

 private:
  engine::Routine ApplyInjection();
};

}  // namespace game
