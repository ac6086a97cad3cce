#pragma once
// The ice pack: it settles on the bump, snowflakes drift off it and the boy
// smiles while the progress clock runs.
#include "engine/particles.h"
#include "engine/routine.h"
#include "game/hospital/boy_room_tool.h"

namespace game {

class IcePack_Boy : public BoyRoomTool {
  AC_COMPONENT(IcePack_Boy)

 public:
  IcePack_Boy();

  engine::Ref<engine::ParticleEffect> par;

 protected:
  void DescribeToolFields(engine::Fields& f) override { f.Add("par", par); }
  void Matched(engine::TriggerArea& area) override;

 private:
  engine::Routine AddWait();
};

}  // namespace game
