#pragma once
// The "KidAccident" scene: the kid walks onto the road as a car brakes,
// is carried to safety and driven to the kid's hospital room.
#include "engine/scene.h"

namespace scenes {

void BuildKidAccident(engine::Scene& scene);

}  // namespace scenes
