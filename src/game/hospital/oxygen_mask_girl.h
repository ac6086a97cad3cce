#pragma once
// The oxygen mask: it settles over the girl's nose and mouth, oxygen puffs
// out of it while the progress clock runs, and she smiles when it is done.
// Picking it up does not frighten her.
#include "engine/particles.h"
#include "engine/routine.h"
#include "game/hospital/girl_room_tool.h"

namespace game {

class OxygenMaskGirl : public GirlRoomTool {
  AC_COMPONENT(OxygenMaskGirl)

 public:
  OxygenMaskGirl();

  engine::Ref<engine::ParticleEffect> smoke;

 protected:
  void DescribeToolFields(engine::Fields& f) override;
  void Touched() override;
  void Lifted() override;
  void Matched(engine::TriggerArea& area) override;

 private:
  engine::Routine ApplyOxygenMask();
};

}  // namespace game
