#pragma once
// The tweezer: carried onto a glass shard in the girl's arm, its jaws close
// on it, it pulls the shard out and carries it off the screen. After the
// first shard it is back in its tray for the second; the second finishes
// the step.
#include "engine/routine.h"
#include "game/hospital/girl_room_tool.h"

namespace game {

class TweezerDrag : public GirlRoomTool {
  AC_COMPONENT(TweezerDrag)

 public:
  TweezerDrag();

  engine::Ref<engine::GameObject> frontJaw, backJaw;
  // The point between the jaws that holds a pulled shard.
  engine::Ref<engine::GameObject> mirrorPos;

  // Shards to pull before the step is done.
  static constexpr int kShards = 2;

 protected:
  void DescribeToolFields(engine::Fields& f) override;
  void Matched(engine::TriggerArea& area) override;

 private:
  engine::Routine RemoveMirror();
  void ReadyForNextShard();
};

}  // namespace game
