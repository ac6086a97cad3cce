#pragma once
// The towel: held over a water drop it dries a little more of it on every
// physics step until the drop is gone; done when all drops but one are.
#include "game/workshop/car_wash_tool.h"

namespace game {

class TowelDrag : public CarWashTool {
  AC_COMPONENT(TowelDrag)

 public:
  static constexpr int kAllowance = 1;
  static constexpr float kDryStep = 0.02f;
  static constexpr float kDryAlpha = 0.1f;

  TowelDrag();
  engine::GameObject* Spots() const override;

 protected:
  void Staying(engine::GameObject& drop) override;
  void Completed(CarWash& wash) override;
};

}  // namespace game
