#pragma once
// The first level's accident ("GirlAccident"): the girl is hit on the road,
// carried to safety and driven to the girl's hospital room. No ad break
// during the accident.
#include "game/accident/child_on_road_accident.h"

namespace game {

class GirlAccident : public ChildOnRoadAccident {
  AC_COMPONENT(GirlAccident)

 public:
  GirlAccident();
};

}  // namespace game
