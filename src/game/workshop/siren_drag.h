#pragma once
// The siren the child carries onto the ambulance's roof. A standard tool: it
// follows the finger and flies back into its holder when let go; on the
// roof's "siren" area it flies into place, shrinks to the place's size and
// tells the garage.
#include "engine/handle.h"
#include "game/interaction/standard_tool.h"

namespace game {

class Garage;

class SirenDrag : public StandardTool {
  AC_COMPONENT(SirenDrag)

 public:
  SirenDrag();
  engine::Ref<Garage> _script;
  bool inCollision = false;

  void DescribeFields(engine::Fields& f) override;

 protected:
  void Matched(engine::TriggerArea& area) override;
};

}  // namespace game
