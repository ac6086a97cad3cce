#pragma once
// The pump's nozzle. The child carries it to the ambulance's fuel filler;
// let go anywhere else it flies back onto the pump. Once it reaches the
// filler it slides into place and stays there, held, until the tank is full.
#include "engine/handle.h"
#include "engine/ui_image.h"
#include "game/interaction/standard_tool.h"

namespace game {

class Fueling;

class FuelHandleDrag : public StandardTool {
  AC_COMPONENT(FuelHandleDrag)

 public:
  engine::Ref<Fueling> _script;
  // Declared; the fill bar belongs to the pump.
  engine::Ref<engine::Image> fillBar;
  bool inCollision = false;
  // The filler, once the nozzle has reached it.
  engine::Ref<engine::GameObject> fuelHole;

  FuelHandleDrag();

  void OnTouch(const engine::PointerEvent& e) override;
  void OnLift(const engine::PointerEvent& e) override;
  void DescribeFields(engine::Fields& f) override;

 protected:
  void Matched(engine::TriggerArea& area) override;
};

}  // namespace game
