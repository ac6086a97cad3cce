#pragma once
// The "CarAccident" scene: the third level's crash of two cars on the town
// road, the boy who falls out, and the drive to the boy's hospital room.
#include "engine/scene.h"

namespace scenes {

void BuildCarAccident(engine::Scene& scene);

}  // namespace scenes
