#pragma once
// The kid's tweezer: it pulls the glass shards out of the arm one at a time.
// On a shard it closes its jaws, the shard comes away with it off the screen,
// and it comes back to its tray for the next one; the second shard ends the
// step. While it pulls one shard it ignores any other: a matched tool takes
// no second target until it is made ready again, which is also when
// `hasPicked` goes back to false.
#include "engine/routine.h"
#include "game/hospital/kid_room_tool.h"

namespace game {

class TweezerDrag_Kid : public KidRoomTool {
  AC_COMPONENT(TweezerDrag_Kid)

 public:
  TweezerDrag_Kid();

  engine::Ref<engine::GameObject> frontJaw, backJaw;
  // The point between the jaws that holds a pulled shard.
  engine::Ref<engine::GameObject> mirrorPos;
  // True while a shard is being pulled.
  bool hasPicked = false;

  // Shards to pull before the step is done.
  static constexpr int kShards = 2;

 protected:
  void DescribeToolFields(engine::Fields& f) override;
  void DescribeLateFields(engine::Fields& f) override { f.Add("hasPicked", hasPicked); }
  void Matched(engine::TriggerArea& area) override;

 private:
  engine::Routine RemoveMirror();
  void ReadyForTheNextShard();
};

}  // namespace game
