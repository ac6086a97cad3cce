#pragma once
// The wrench of the tyre change: the child carries it onto the front wheel;
// from there the workshop turns it nut by nut.
#include "engine/handle.h"
#include "game/interaction/standard_tool.h"

namespace game {

class Garage;

class WrenchDrag : public StandardTool {
  AC_COMPONENT(WrenchDrag)

 public:
  // The wrench's rest turn, handle up and to the right.
  static constexpr float kRestAngle = 75.269f;

  engine::Ref<Garage> _script;
  bool inCollision = false;

  WrenchDrag();
  void DescribeFields(engine::Fields& f) override;

 protected:
  void Matched(engine::TriggerArea& area) override;
};

}  // namespace game
