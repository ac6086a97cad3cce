#pragma once
// A piece of the cracked bone on the x-ray board. The child carries it onto
// the bone and it snaps into its own gap, the one its BoneNumber names,
// wherever on the bone it was brought; let go anywhere else it goes back to
// its tray. It has no hint animation of its own (the board's drag hand
// invites the drag) and leaves the kid's face alone.
#include "engine/routine.h"
#include "game/hospital/kid_room_tool.h"

namespace game {

class BoneDrag_Kid : public KidRoomTool {
  AC_COMPONENT(BoneDrag_Kid)

 public:
  BoneDrag_Kid();

  // The child of the cracked bone where this piece belongs.
  int BoneNumber = 0;

 protected:
  void DescribeCountField(engine::Fields& f) override { f.Add("BoneNumber", BoneNumber); }
  void Touched() override {}
  void Matched(engine::TriggerArea& area) override;

 private:
  engine::Routine WaitAdd();
};

}  // namespace game
