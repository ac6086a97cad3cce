#pragma once
// The long car-wash brush that sweeps across the ambulance by itself: every
// soap bubble its area passes over pops. It needs no finger.
#include "engine/object.h"

namespace game {

class VerticalBrush : public engine::Component {
  AC_COMPONENT(VerticalBrush)

 public:
  void OnOverlapBegin(engine::TriggerArea& other) override;
};

}  // namespace game
