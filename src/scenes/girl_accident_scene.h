#pragma once
// The "GirlAccident" scene: the girl walks onto the road as a car brakes,
// is carried to safety and driven to the girl's hospital room.
#include "engine/scene.h"

namespace scenes {

void BuildGirlAccident(engine::Scene& scene);

}  // namespace scenes
