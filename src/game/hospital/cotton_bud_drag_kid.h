#pragma once
// The kid's cotton bud: rubbed over a cut it wipes it clean a little on every
// physics step, its tip turning red. It finds the cuts by their tag and stays
// in the child's hand until both are clean; then it swings away.
#include "engine/ui_image.h"
#include "game/hospital/kid_room_tool.h"

namespace game {

class CottonBudDrag_Kid : public KidRoomTool {
  AC_COMPONENT(CottonBudDrag_Kid)

 public:
  CottonBudDrag_Kid();

  engine::Ref<engine::Image> redCotton;

  // Alpha taken off a cut per physics step, and added to the red tip.
  static constexpr float kWipeStep = 0.01f;
  static constexpr float kRedStep = 0.005f;
  // A cut counts as clean once its alpha is at most this.
  static constexpr float kCleanAlpha = 0.1f;
  // Cuts to clean before the step is done.
  static constexpr int kWounds = 2;

 protected:
  void DescribeToolFields(engine::Fields& f) override { f.Add("redCotton", redCotton); }
  void Touched() override;
  void AnyLift() override;
  void Overlapping(engine::TriggerArea& area) override;

 private:
  void WoundIsClean(engine::GameObject& area, engine::Image& cut);
};

}  // namespace game
