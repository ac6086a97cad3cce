#pragma once
// The cotton bud of the rooms with two cuts: rubbed over a cut where a shard
// was, it wipes the cut clean a little on every physics step, its tip slowly
// turning red. It finds the cuts by their tag, stays in the child's hand from
// the first cut to the second, and swings away off the screen once both are
// clean.
#include "engine/ui_image.h"
#include "game/hospital/room_tool.h"

namespace game {

template <class Room>
class CottonBudTool : public RoomTool<Room> {
 public:
  engine::Ref<engine::Image> redCotton;

  // Alpha taken off a cut per physics step, and added to the red tip.
  static constexpr float kWipeStep = 0.01f;
  static constexpr float kRedStep = 0.005f;
  // A cut counts as clean once its alpha is at most this.
  static constexpr float kCleanAlpha = 0.1f;
  // Cuts to clean before the step is done.
  static constexpr int kWounds = 2;

 protected:
  CottonBudTool();

  void DescribeToolFields(engine::Fields& f) override { f.Add("redCotton", redCotton); }
  void Touched() override;
  void AnyLift() override;
  void Overlapping(engine::TriggerArea& area) override;

 private:
  void WoundIsClean(engine::GameObject& area, engine::Image& cut);
  bool done_ = false;
};

}  // namespace game
