#pragma once
// The leaf blower: every branch it passes over while pressed flies off the
// ambulance at once. All branches but two are enough; the car wash blows the
// last two away itself.
#include "game/workshop/car_wash_tool.h"

namespace game {

class BlowerDrag : public CarWashTool {
  AC_COMPONENT(BlowerDrag)

 public:
  static constexpr int kAllowance = 2;

  BlowerDrag();
  engine::GameObject* Spots() const override;

 protected:
  void Entered(engine::GameObject& branch) override;
  void Completed(CarWash& wash) override;
};

}  // namespace game
