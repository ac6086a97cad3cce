#pragma once
// The cotton bud: rubbed over the dirty wound it wipes the dirt away a
// little on every physics step, its tip turning red, until the wound is
// clean; then it swings away off the screen.
#include "engine/ui_image.h"
#include "game/hospital/boy_room_tool.h"

namespace game {

class CottonBudDrag_Boy : public BoyRoomTool {
  AC_COMPONENT(CottonBudDrag_Boy)

 public:
  CottonBudDrag_Boy();

  engine::Ref<engine::Image> redCotton;

  // Alpha taken off the dirt (and added to the red tip) per physics step.
  static constexpr float kWipeStep = 0.01f;
  // The dirt counts as gone once its alpha is at most this.
  static constexpr float kCleanAlpha = 0.1f;

 protected:
  void DescribeToolFields(engine::Fields& f) override { f.Add("redCotton", redCotton); }
  void Touched() override;
  void AnyLift() override;
  void Overlapping(engine::TriggerArea& area) override;

 private:
  void WoundIsClean(engine::GameObject& area, engine::Image& dirt);
};

}  // namespace game
