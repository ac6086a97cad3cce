#pragma once
// The injection of every room: the needle waits above the arm, goes in, the
// plunger pushes, and it comes back out. It switches the scene's own point
// and drag indicators itself, and swaps to its held look while the child
// holds it.
#include "engine/routine.h"
#include "game/hospital/room_tool.h"

namespace game {

template <class Room>
class InjectionTool : public RoomTool<Room> {
 protected:
  InjectionTool();

  void DescribeToolFields(engine::Fields& f) override;
  void Touched() override;
  void Lifted() override;
  void Matched(engine::TriggerArea& area) override;
  // The sound as the plunger pushes.
  virtual void PlungerPushed();

 private:
  engine::Routine ApplyInjection();
};

}  // namespace game
