#pragma once
// The "Fueling" scene: a fuel station with a green pump on the right, the
// fuel gauge across the top and the ambulance driving in from the left.
//
// Roots, back to front: "Canvas" (the station, the ambulance, the pump and
// its nozzle, the tap button, the gauge), the controller "Fueling",
// "UiChrome", the sound manager and the sprite lists.
#include "engine/scene.h"

namespace scenes {

void BuildFueling(engine::Scene& scene);

}  // namespace scenes
