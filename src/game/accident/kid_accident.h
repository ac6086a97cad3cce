#pragma once
// The second level's accident ("KidAccident"): the kid is hit on the road,
// carried to safety and driven to the kid's hospital room. Arriving at the
// hospital first offers the new hospital room while it is still locked; the
// offer's cross or its reward calls LoadTargetScene.
#include "game/accident/child_on_road_accident.h"

namespace game {

class KidAccident : public ChildOnRoadAccident {
  AC_COMPONENT(KidAccident)

 public:
  KidAccident();

  // Whether the new-room offer is part of this build; without it the kid is
  // driven straight on, as with the room already unlocked.
  bool offerNewRoom = false;

  void ReachedOnHospital() override;
  void DescribeFields(engine::Fields& f) override;

 private:
  bool reached_ = false;
};

}  // namespace game
