#pragma once
// The soap: every time it is pressed into a bubble place, the bubble there
// grows a step; a bubble that was already big when entered is done. Resting
// on a bubble does not grow it. All bubbles but seven are enough.
#include <utility>
#include <vector>

#include "engine/math.h"
#include "game/workshop/car_wash_tool.h"

namespace game {

class SoapDrag : public CarWashTool {
  AC_COMPONENT(SoapDrag)

 public:
  static constexpr int kAllowance = 7;
  // A bubble entered at this size or bigger is done.
  static constexpr float kFullBubble = 0.8f;

  engine::Vec3 addition{0.2f, 0.2f, 0.2f};

  SoapDrag();
  engine::GameObject* Spots() const override;

 protected:
  void Entered(engine::GameObject& bubble) override;
  void Completed(CarWash& wash) override;

 private:
  // Where each bubble's last growth ends: a bubble entered again while it is
  // still growing grows on from there, so quick wiggles count each step fully.
  engine::Vec3 GrownSize(engine::GameObject& visible);
  std::vector<std::pair<engine::Ref<engine::GameObject>, engine::Vec3>> grownTo_;
};

}  // namespace game
