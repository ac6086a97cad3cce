#pragma once
// The shower: held over a dust spot it rinses a little more of it away on
// every physics step, until the spot is half gone; rinsing is done when all
// spots but one are. Where it passes, water drops appear on the body; the
// towel dries them later.
#include "game/workshop/car_wash_tool.h"

namespace game {

class ShowerDrag : public CarWashTool {
  AC_COMPONENT(ShowerDrag)

 public:
  static constexpr int kAllowance = 1;
  // Alpha rinsed off per physics step, and the alpha at which a spot is done.
  static constexpr float kRinseStep = 0.01f;
  static constexpr float kRinsedAlpha = 0.5f;

  ShowerDrag();
  engine::GameObject* Spots() const override;

 protected:
  void Staying(engine::GameObject& dust) override;
  void EnteredOther(engine::GameObject& area) override;
  void Completed(CarWash& wash) override;
};

}  // namespace game
